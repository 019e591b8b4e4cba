#pragma once
// The tutorial viewer: one page per step, the step's picture with its caption
// over it. It can be closed, or minimised to the floating tutorial button,
// which opens it again at the same page.

#include <QByteArray>
#include <QObject>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "data/OgreticiKayitlari.h"
#include "widget/Navigasyon.h"

struct DosyaData;
struct OgreticiDosya;

struct OgreticiDetayControllerArgument {
    std::shared_ptr<OgreticiEntity> ogretici;
    int sayfa = 0;
};

class OgreticiDetayController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int aktifSayfa READ aktifSayfa WRITE setAktifSayfa NOTIFY aktifSayfaDegisti)
    Q_PROPERTY(bool aciklamaGoster READ aciklamaGoster WRITE setAciklamaGoster NOTIFY aciklamaGosterDegisti)
    Q_PROPERTY(bool yuklendiMi READ yuklendiMi NOTIFY listeDegisti)
    // The page the swipe view starts at.
    Q_PROPERTY(int baslangicSayfa READ baslangicSayfa NOTIFY listeDegisti)
    // {aciklama, resim (a data URL or "")} per page.
    Q_PROPERTY(QVariantList sayfalar READ sayfalar NOTIFY listeDegisti)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY ogreticiDegisti)
public:
    static constexpr const char* tur = "OgreticiDetayEkran";

    // No argument: the load closes the viewer with an error notice.
    explicit OgreticiDetayController(std::optional<OgreticiDetayControllerArgument> arguman, QObject* parent = nullptr);
    ~OgreticiDetayController() override;

    // The screen, made fresh each time.
    static EkranTanim ekran(std::shared_ptr<OgreticiEntity> ogretici, int sayfa);
    static EkranTanim ekran(std::optional<OgreticiDetayControllerArgument> arguman);

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    QCoro::Task<> yuklendi();
    QCoro::Task<> listele();
    // Back; with minimise the tutorial and page go to the floating tutorial button.
    Q_INVOKABLE void kapat(bool kucult);
    Q_INVOKABLE void aciklamaDegistir() { setAciklamaGoster(!_aciklamaGoster); }
    Q_INVOKABLE void bilgiGoster();
    Q_INVOKABLE void videoIzle();

    // Opens the tutorial of a link file, downloading the tutorials when it is
    // not stored; completes when the viewer has closed.
    static QCoro::Task<> ogreticiyiAc(OgreticiDosya dosya);
    // Reads the link file first; one that does not read opens nothing and warns.
    static QCoro::Task<> ogreticiDosyasiniAc(DosyaData dosya);

    int aktifSayfa() const { return _aktifSayfa; }
    void setAktifSayfa(int s);
    bool aciklamaGoster() const { return _aciklamaGoster; }
    void setAciklamaGoster(bool g);
    bool yuklendiMi() const { return _yuklendi; }
    int baslangicSayfa() const { return _baslangicSayfa; }
    QVariantList sayfalar() const;
    QString videoUrl() const { return _ogretici->videoUrl; }

    const std::shared_ptr<OgreticiEntity>& ogretici() const { return _ogretici; }
    const std::vector<std::shared_ptr<OgreticiResimEntity>>& resimler() const { return _resimler; }
    const std::vector<std::shared_ptr<OgreticiAdimEntity>>& adimlar() const { return _adimlar; }
    const std::map<qint64, std::optional<QByteArray>>& resimVerileri() const { return _resimVerileri; }

signals:
    void aktifSayfaDegisti();
    void aciklamaGosterDegisti();
    void listeDegisti(bool deger);
    void ogreticiDegisti();

private:
    std::optional<OgreticiDetayControllerArgument> _arguman;
    std::shared_ptr<OgreticiEntity> _ogretici = std::make_shared<OgreticiEntity>();
    int _aktifSayfa = 0;
    int _baslangicSayfa = 0;
    bool _aciklamaGoster = true;
    bool _yuklendi = false;
    bool _acik = false;
    // Viewers between onReady and onClose: a closing viewer's late onClose must
    // not mark a newer one as closed.
    static inline int _acikSayisi = 0;
    std::vector<std::shared_ptr<OgreticiResimEntity>> _resimler;
    std::vector<std::shared_ptr<OgreticiAdimEntity>> _adimlar;
    std::map<qint64, std::optional<QByteArray>> _resimVerileri;
};
