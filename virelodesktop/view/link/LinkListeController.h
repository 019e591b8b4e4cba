#pragma once
// The school's links: searchable by title and address, sortable by title or
// date; a tap opens the link in the web view.

#include <QUrl>

#include "ayar/AyarServis.h"
#include "model/OkulKayitlari.h"
#include "view/mesaj/SiraliListeController.h"

struct EkranTanim;

class LinkListeController : public SiraliListeController<LinkEntity, LinkAyar> {
    Q_OBJECT
    Q_PROPERTY(QString baslikMetni READ baslikMetni NOTIFY baslikDegisti)
public:
    static constexpr const char* tur = "LinkListeEkran";

    explicit LinkListeController(QObject* parent = nullptr);

    static EkranTanim ekran();

    Q_INVOKABLE void ayarlariAc();
    Q_INVOKABLE void kapat() { ekraniKapat(); }
    // The row's number among all records.
    Q_INVOKABLE void onItemTiklandi(int no);
    void onItemTiklandi(const LinkEntity& k);

    // Loads the links of the board's school, keeps them and shows them sorted.
    QCoro::Task<> yukle();

    // The icon font's character for the link's code point.
    static QString ikonMetni(qint64 kodNoktasi);

signals:
    void baslikDegisti();

protected:
    void yuklendi() override;
    QString baslik() const override;
    bool isEslesiyor(const LinkEntity& k, const QString& aranan) const override { return k.isEslesiyor(aranan); }
    QString ad(const LinkEntity& k) const override { return k.d; }
    GorunumTanim siralamaWidget(QObject* sahip, int deger, std::function<void(int)> onChanged) const override;
    void ayarYenilendi() override { emit baslikDegisti(); }
    QVariant satirVerisi(const std::shared_ptr<LinkEntity>& k) const override;
};
