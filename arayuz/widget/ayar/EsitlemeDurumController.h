#pragma once
// The sync-now tile: the time of the last full sync, and a tap that asks for the
// kind of sync and runs the manual sync while the settings screen shows busy.

#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

class EsitlemeDurumController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik NOTIFY degisti)
    Q_PROPERTY(QString altBaslik READ altBaslik NOTIFY degisti)
    Q_PROPERTY(bool altBaslikVar READ altBaslikVar NOTIFY degisti)
    // The settings screen's busy flag: this property of that object.
    Q_PROPERTY(QObject* yukleniyorSahibi READ yukleniyorSahibi WRITE setYukleniyorSahibi NOTIFY
                   yukleniyorSahibiDegisti)
    Q_PROPERTY(QString yukleniyorOzelligi READ yukleniyorOzelligi WRITE setYukleniyorOzelligi NOTIFY
                   yukleniyorSahibiDegisti)
public:
    static constexpr const char* tanimsizMesaj = "Eşitleme işlemi tanımlı değil";
    static constexpr const char* eksikMesaj = "Manuel eşitleyici tanımlı değil";

    explicit EsitlemeDurumController(QObject* parent = nullptr);

    QString baslik() const;
    QString altBaslik() const;
    bool altBaslikVar() const { return _sonEsitleme && *_sonEsitleme != 0; }
    std::optional<qint64> sonEsitleme() const { return _sonEsitleme; }

    QObject* yukleniyorSahibi() const { return _sahip.data(); }
    void setYukleniyorSahibi(QObject* o);
    QString yukleniyorOzelligi() const { return _ozellik; }
    void setYukleniyorOzelligi(const QString& ad);

    // Reads the last full-sync time again; the line follows when it is read.
    void yenile();
    QCoro::Task<> yenileVeBekle();

    QCoro::Task<> esitle();
    Q_INVOKABLE void tiklandi();

signals:
    void degisti();
    void yukleniyorSahibiDegisti();

private:
    std::optional<qint64> _sonEsitleme;
    QPointer<QObject> _sahip;
    QString _ozellik = QStringLiteral("isYukleniyor");
    quint64 _okumaNo = 0;
};
