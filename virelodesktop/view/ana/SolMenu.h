#pragma once
// The locked main screen's side menu: its rows, the board number and version
// under them, and what each row does. Made afresh every time the drawer opens.

#include <QObject>
#include <QVariantList>
#include <functional>
#include <qcoro/qcorotask.h>

struct EkranTanim;

class SolMenu : public QObject {
    Q_OBJECT
    // {metin, ikon (asset address or empty), ikonKod (icon-font character or empty)} per row.
    Q_PROPERTY(QVariantList satirlar READ satirlar CONSTANT)
    Q_PROPERTY(QString tahtaNo READ tahtaNo CONSTANT)
    Q_PROPERTY(QString surum READ surum CONSTANT)
public:
    enum Satir { mesajlar, linkler, ayarlar, sifreIleAc, geriSayim, yenidenBaslat, kapat, satirSayisi };
    Q_ENUM(Satir)

    explicit SolMenu(QObject* parent = nullptr);

    // The QML type and the main screen's drawer source.
    static void kaydet();

    // Set, these take the place of the message list, link list and code screens.
    static inline std::function<EkranTanim()> mesajListeEkrani;
    static inline std::function<EkranTanim()> linkListeEkrani;
    static inline std::function<EkranTanim()> sifreIleAcEkrani;

    QVariantList satirlar() const;
    QString tahtaNo() const { return _tahtaNo; }
    QString surum() const { return _surum; }

    Q_INVOKABLE void satirSecildi(int satir);

    // Confirm, then restart or shut the machine down.
    QCoro::Task<> cihazYenidenBaslat();
    QCoro::Task<> cihazKapat();

signals:
    // The drawer closes; the screen of the row follows.
    void kapatIstendi();

private:
    void _kapatVeAc(const std::function<void()>& ac);
    static QCoro::Task<bool> _onayla(QString mesaj);

    QString _tahtaNo;
    QString _surum;
};
