#pragma once
// The board's support conversation: fetched from the service, sent as text or
// file, read receipts, attachment downloads; kept in the general boxes "ms"
// (messages) and "md" (attachment bytes by message id).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/veritabani/KutuDeger.h"

class Mesaj;
class MesajDosya;

class MesajServis : public QObject {
    Q_OBJECT
    Q_PROPERTY(int yeniMesajSayisi READ yeniMesajSayisi WRITE setYeniMesajSayisi NOTIFY yeniMesajSayisiDegisti)
public:
    static constexpr int servisNo = 2;
    static MesajServis& inst();

    int yeniMesajSayisi() const { return _yeniMesajSayisi; }
    void setYeniMesajSayisi(int n);

    QCoro::Task<> init() { co_return; }
    // True when the reply listed at least one message.
    QCoro::Task<bool> esle(bool isTumMesajlariGetir = false);
    // Always gives the same message back; without an id (below 1) it was not sent.
    QCoro::Task<std::shared_ptr<Mesaj>> mesajGonder(std::shared_ptr<Mesaj> mesaj);
    // Images pass the annotation editor first; none when it was left or the upload gave no reply.
    QCoro::Task<std::shared_ptr<Mesaj>> dosyaGonder(QString dosyaAdi, QByteArray bytes);
    // Uploads an unsent file message's stored bytes again, without the editor. Always
    // gives the same message back; only an id from the reply makes it sent.
    QCoro::Task<std::shared_ptr<Mesaj>> dosyaTekrarGonder(std::shared_ptr<Mesaj> mesaj);
    QCoro::Task<> okundu();
    // Never fails; failures are logged.
    QCoro::Task<> dosyaIndir(std::shared_ptr<Mesaj> mesaj);
    QCoro::Task<std::shared_ptr<MesajDosya>> getMesajDosya(qint64 mesajId);
    // "md" holds attachment bytes for this message id.
    static bool isDosyaMevcut(qint64 mesajId);

    // The first stored message with this id, in box order.
    static std::shared_ptr<Mesaj> _getMesajEntity(qint64 id);
    // The key of a message's attachment in "md": integer keys only reach 2^32-1, so
    // negative (not yet numbered) and larger ids use their decimal text.
    static KutuAnahtar dosyaAnahtari(qint64 mesajId);

    void testIcinSifirla() { setYeniMesajSayisi(0); }

signals:
    void yeniMesajSayisiDegisti();

private:
    MesajServis() = default;
    int _yeniMesajSayisi = 0;
};
