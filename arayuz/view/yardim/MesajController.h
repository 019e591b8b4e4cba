#pragma once
// The support chat: the conversation of box "ms" as rows with date separators,
// text and file sending, the log export and the archive of old messages.

#include <QAbstractListModel>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/DosyaData.h"

class Mesaj;
struct EkranTanim;

struct MesajControllerArgument {
    double kaydirmaKonumu = 0;  // logical pixels
};

// What the chat needs from the floating message button; the button's service
// sets these at its start. Unset, the call does nothing.
struct MesajEkraniKancalari {
    static inline std::function<QCoro::Task<>(double konum)> mesajEkraniKaydirildi;
    static inline std::function<void()> mesajDugmeGoster;
    static inline std::function<QCoro::Task<>()> mesajDugmeKapat;
};

// The chat's rows for the list view. Rows are inserted, removed and changed in
// place, never reset, so the list keeps its place while they change.
class MesajSatirModeli : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rol { SatirRol = Qt::UserRole + 1 };
    using SatirFn = std::function<QVariantMap(const Mesaj&)>;
    MesajSatirModeli(SatirFn satirFn, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<std::shared_ptr<Mesaj>>& satirlar() const { return _satirlar; }
    void ekle(std::shared_ptr<Mesaj> m);
    void kaldir(const std::function<bool(const Mesaj&)>& kosul);
    // A new build: the rows that the old and the new list share at their start
    // and at their end stay where they are; only those between them change.
    void degistir(std::vector<std::shared_ptr<Mesaj>> yeni);
    // The rows' contents changed: all of them, or those of one message id.
    void yenile();
    void yenile(qint64 mesajId);

private:
    std::vector<std::shared_ptr<Mesaj>> _satirlar;
    SatirFn _satirFn;
};

class MesajControllerBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool arsivModu READ arsivModu NOTIFY durumDegisti)
    Q_PROPERTY(int gizlenenSayisi READ gizlenenSayisi NOTIFY durumDegisti)
    Q_PROPERTY(bool yukleniyor READ yukleniyor NOTIFY durumDegisti)
    Q_PROPERTY(bool metinVar READ metinVar NOTIFY metinDegisti)
    Q_PROPERTY(QString metin READ metin WRITE setMetin NOTIFY metinDegisti)
    Q_PROPERTY(QAbstractItemModel* satirlar READ satirlar CONSTANT)
    Q_PROPERTY(bool modern READ modern CONSTANT)
public:
    static constexpr qint64 arsivSuresi = 604800;  // seven days

    explicit MesajControllerBase(std::optional<MesajControllerArgument> arguman, QObject* parent = nullptr);
    ~MesajControllerBase() override;

    Q_INVOKABLE virtual void onReady();
    Q_INVOKABLE virtual void onClose();

    virtual QCoro::Task<> yuklendi() = 0;
    virtual QCoro::Task<> dosyaGonder(std::optional<DosyaData> dosyaData = std::nullopt) = 0;

    // The list reports its scroll state; the controller asks it to move.
    Q_INVOKABLE void kaydirildi(double konum);
    Q_INVOKABLE void listeDurumu(bool hazir, double enBuyuk);
    QCoro::Task<> listeyiKaydir(int ms, double konum);
    QCoro::Task<> listeyiSonaKaydir();

    Q_INVOKABLE void arsivModunaGec();
    Q_INVOKABLE void arsivModundanCik();
    QCoro::Task<> resimDuzenleVeGeriGonder(std::shared_ptr<Mesaj> mesaj);

    // Row actions from the screen.
    Q_INVOKABLE void satirTiklandi(int sira);
    Q_INVOKABLE void kopyala(int sira);
    Q_INVOKABLE void tekrarGonder(int sira);
    Q_INVOKABLE void linkAc(const QString& adres);
    Q_INVOKABLE void dosyaSec();
    Q_INVOKABLE void gonder();
    Q_INVOKABLE void kucult();
    Q_INVOKABLE void kapat();
    Q_INVOKABLE void emailGonder();
    Q_INVOKABLE void menuSecildi(int deger);

    virtual QCoro::Task<> mesajGonder(std::shared_ptr<Mesaj> localMesaj = nullptr) = 0;
    virtual QCoro::Task<> esitle(bool isTumMesajlariGetir = false) = 0;
    virtual QCoro::Task<> gunlukleriPaylas() = 0;

    // The attachment of a file message as a file, its name cut to a bare file
    // name; none without a file name or stored bytes.
    static QCoro::Task<std::optional<DosyaData>> getDosyaData(std::shared_ptr<Mesaj> mesaj);
    // The text a bubble shows: the translation or the text, by side and direction.
    static QString getMesajGosterilecek(const Mesaj& m);
    // The text with web and e-mail addresses as links, the rest escaped.
    static QString baglantili(const QString& metin);
    // A name from outside as a bare file name that stays inside a folder.
    static QString guvenliDosyaAdi(const QString& ad);
    QCoro::Task<> itemDialog(std::shared_ptr<Mesaj> mesaj);
    QCoro::Task<> itemDialogMetin(std::shared_ptr<Mesaj> mesaj);

    bool arsivModu() const { return _arsivModu; }
    int gizlenenSayisi() const { return _gizlenenSayisi; }
    bool yukleniyor() const { return _yukleniyor; }
    bool metinVar() const { return !_metin.isEmpty(); }
    QString metin() const { return _metin; }
    void setMetin(const QString& m);
    bool modern() const;
    QAbstractItemModel* satirlar() const { return _satirlar; }
    // The picture loaded for a message, or none yet.
    QImage resim(qint64 mesajId) const;
    // What row i of the list shows.
    QVariantMap satir(int i) const;
    const std::vector<std::shared_ptr<Mesaj>>& mesajListe() const { return _satirlar->satirlar(); }
    const std::optional<MesajControllerArgument>& arguman() const { return _arguman; }
    double kaydirmaKonumu() const { return _kaydirmaKonumu; }

signals:
    void durumDegisti();
    void metinDegisti();
    // A message's picture came in.
    void resimYuklendi(qint64 mesajId);
    // The list animates to the offset over the duration; sona: to the end, wherever it now lies.
    void kaydirIstegi(int ms, double konum, bool sona);

protected:
    void _setYukleniyor(bool y);
    QVariantMap _satirVerisi(const Mesaj& m) const;
    void _satirlariYenile();
    QCoro::Task<> _resimleriYukle();
    QCoro::Task<> _listeyiKaydir(int ms, double konum, bool sona);

    std::optional<MesajControllerArgument> _arguman;
    bool _arsivModu = false;
    int _gizlenenSayisi = 0;
    bool _yukleniyor = true;
    QString _metin;
    MesajSatirModeli* _satirlar;
    std::map<qint64, QImage> _resimler;
    bool _listeHazir = false;
    double _enBuyuk = 0;
    double _kaydirmaKonumu = 0;
    bool _kapali = false;
};

class MesajController : public MesajControllerBase {
    Q_OBJECT
public:
    explicit MesajController(std::optional<MesajControllerArgument> arguman = std::nullopt, QObject* parent = nullptr);

    // A fresh chat screen; the help area's page builder opens it through this.
    static EkranTanim ekran(std::optional<MesajControllerArgument> arguman = std::nullopt);

    void onReady() override;
    void onClose() override;
    QCoro::Task<> yuklendi() override;
    QCoro::Task<> esitle(bool isTumMesajlariGetir = false) override;
    QCoro::Task<> mesajlariEkranaGetir();
    QCoro::Task<> mesajGonder(std::shared_ptr<Mesaj> localMesaj = nullptr) override;
    void mesajiniziAldilBilgisiniEkle();
    QCoro::Task<> dosyaGonder(std::optional<DosyaData> dosyaData = std::nullopt) override;
    QCoro::Task<> gunlukleriPaylas() override;

private:
    QMetaObject::Connection _mesajGeldi;
    QMetaObject::Connection _uygulamaDurumu;
};
