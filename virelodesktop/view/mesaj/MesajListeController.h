#pragma once
// The school's messages: searchable by body, sortable by body or date; a tap
// opens the message whole.

#include <QUrl>

#include "ayar/AyarServis.h"
#include "model/OkulKayitlari.h"
#include "view/mesaj/SiraliListeController.h"

struct EkranTanim;

class MesajListeController : public SiraliListeController<MesajEntity, MesajAyar> {
    Q_OBJECT
    Q_PROPERTY(QString baslikMetni READ baslikMetni NOTIFY baslikDegisti)
public:
    static constexpr const char* tur = "MesajListeEkran";

    explicit MesajListeController(QObject* parent = nullptr);

    static EkranTanim ekran();

    Q_INVOKABLE void ayarlariAc();
    Q_INVOKABLE void kapat() { ekraniKapat(); }
    // The row's number among all records.
    Q_INVOKABLE void onItemTiklandi(int no);
    void onItemTiklandi(const std::shared_ptr<MesajEntity>& m);

    // Loads the users, then the messages of the board's school; shows them sorted.
    QCoro::Task<> yukle();

    // The first school user with this user id, or none.
    std::shared_ptr<OkulKullaniciEntity> getKullanici(qint64 kullaniciId) const;
    // The row's title: the body (a document's text) cut to 100 characters and "...".
    static QString getMesajText(const MesajEntity& m);
    // The sender's display name; empty when the sender is not among the users.
    QString gonderenAdi(const MesajEntity& m) const;

signals:
    void baslikDegisti();

protected:
    void yuklendi() override;
    QString baslik() const override;
    bool isEslesiyor(const MesajEntity& m, const QString& aranan) const override;
    QString ad(const MesajEntity& m) const override { return m.e; }
    GorunumTanim siralamaWidget(QObject* sahip, int deger, std::function<void(int)> onChanged) const override;
    void ayarYenilendi() override { emit baslikDegisti(); }
    QVariant satirVerisi(const std::shared_ptr<MesajEntity>& m) const override;

private:
    std::vector<std::shared_ptr<OkulKullaniciEntity>> _kullanicilar;
};
