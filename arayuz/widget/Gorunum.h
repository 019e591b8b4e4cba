#pragma once
// The look the window is drawn with, read from the settings facade: direction,
// brightness, the modern look, text scale and the title. The shell re-reads it
// on every redraw request.

#include <QColor>
#include <QObject>
#include <optional>

struct GorunumDurum {
    bool rtl = false;
    bool koyu = false;
    bool modern = true;
    // Setting 18; 0 keeps the platform's scale.
    int metinOlcekAyari = 0;
    // Digits as the user's digit set writes them; empty means Latin.
    QString rakamHedefi;
};

class Gorunum : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool rtl READ rtl NOTIFY degisti)
    Q_PROPERTY(bool koyu READ koyu NOTIFY degisti)
    Q_PROPERTY(bool modern READ modern NOTIFY degisti)
    Q_PROPERTY(double metinOlcegi READ metinOlcegi NOTIFY degisti)
    Q_PROPERTY(bool olcekSecildi READ olcekSecildi NOTIFY degisti)
    // The factor the views multiply their text sizes with.
    Q_PROPERTY(double olcek READ olcek NOTIFY degisti)
    Q_PROPERTY(QString uygulamaAdi READ uygulamaAdi NOTIFY degisti)
    Q_PROPERTY(QColor dolguRengi READ dolguRengi NOTIFY degisti)
    Q_PROPERTY(QColor birincilRenk READ birincilRenk CONSTANT)
    Q_PROPERTY(QColor sayfaRengi READ sayfaRengi NOTIFY degisti)
    Q_PROPERTY(QColor hataRengi READ hataRengi NOTIFY degisti)
    Q_PROPERTY(int surum READ surum NOTIFY degisti)
public:
    static Gorunum& inst();

    bool rtl() const { return _d.rtl; }
    bool koyu() const { return _d.koyu; }
    bool modern() const { return _d.modern; }
    double metinOlcegi() const { return getMetinOlcek(_d.metinOlcekAyari); }
    bool olcekSecildi() const { return isOlcekSecildi(_d.metinOlcekAyari); }
    double olcek() const { return olcekSecildi() ? metinOlcegi() : 1.0; }
    QString uygulamaAdi() const;
    QColor dolguRengi() const;
    QColor birincilRenk() const { return QColor::fromRgba(0xFF25687C); }
    QColor sayfaRengi() const { return _d.koyu ? QColor::fromRgba(0xFF121212) : QColor::fromRgba(0xFFF5F4FB); }
    // The theme's error colour, light and dark.
    QColor hataRengi() const { return _d.koyu ? QColor::fromRgba(0xFFCF6679) : QColor::fromRgba(0xFFB00020); }
    int surum() const { return _surum; }

    // Setting 18: 1 gives 0.8, 2 gives 1.0, 3 gives 1.2, 4 gives 1.4, anything else 1.0.
    static double getMetinOlcek(qint64 ayar);
    static bool isOlcekSecildi(qint64 ayar) { return ayar != 0; }

    // Numbers in the user's digit set; unchanged before the settings are ready.
    Q_INVOKABLE QString toStringDil(const QString& metin) const;

    // Reads the settings again and tells the views to rebuild.
    Q_INVOKABLE void yenile();

    // Tests and the screenshot tour: draw with this look instead of the settings.
    void testIcinAyarla(std::optional<GorunumDurum> d);

signals:
    void degisti();

private:
    Gorunum();
    GorunumDurum _oku() const;
    GorunumDurum _d;
    std::optional<GorunumDurum> _test;
    int _surum = 0;
};
