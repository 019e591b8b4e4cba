#include "view/mesaj/ListeAyarTile.h"

#include <QPointer>
#include <QUrl>

#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "widget/dialog/Dialoglar.h"

ListeAyarTile::ListeAyarTile(QString baslik, QString ikon, std::vector<MenuEleman> elemanlar, int deger,
                             std::function<void(int)> onChanged, QObject* parent)
    : QObject(parent),
      _baslik(std::move(baslik)),
      _ikon(std::move(ikon)),
      _deger(deger),
      _onChanged(std::move(onChanged)) {
    for (MenuEleman& e : elemanlar) _elemanlar.push_back(std::make_shared<MenuEleman>(std::move(e)));
}

std::shared_ptr<MenuEleman> ListeAyarTile::getSecilmis() const {
    for (const auto& e : _elemanlar)
        if (e->deger == _deger) return e;
    return nullptr;
}

QString ListeAyarTile::altBaslik() const {
    auto s = getSecilmis();
    return s ? s->baslik : QString();
}

void ListeAyarTile::tiklandi() { gorev::baslat(sec(), QStringLiteral("ListeAyarTile->sec")); }

QCoro::Task<> ListeAyarTile::sec() {
    QPointer<ListeAyarTile> ben(this);
    auto secilen = co_await ListeDialog::radioDialog(_baslik, _elemanlar, getSecilmis());
    if (!ben || !secilen) co_return;
    _deger = secilen->deger;
    emit degerDegisti();
    if (_onChanged) _onChanged(_deger);
}

GorunumTanim ListeAyarTile::gorunum(ListeAyarTile* tile) {
    return {QUrl(QStringLiteral("qrc:/virelodesktop/view/mesaj/ListeAyarTile.qml")),
            {{QStringLiteral("tile"), QVariant::fromValue(static_cast<QObject*>(tile))}}};
}

GorunumTanim ListeAyarTile::gorunurluk(QObject* sahip, const QString& baslik, int deger,
                                       std::function<void(int)> onChanged) {
    const DilGenel& d = DilGenel::inst();
    return gorunum(new ListeAyarTile(baslik, QStringLiteral("qrc:/assets/svg/gorunur.svg"), {{0, d.goster, {}}, {1, d.gosterme, {}}},
                                     deger, std::move(onChanged), sahip));
}

GorunumTanim ListeAyarTile::siralamaYon(QObject* sahip, int deger, std::function<void(int)> onChanged) {
    const DilGenel& d = DilGenel::inst();
    return gorunum(new ListeAyarTile(d.siralamaYonu, QStringLiteral("qrc:/assets/svg/siralamaYon.svg"),
                                     {{0, d.artan, {}}, {1, d.azalan, {}}}, deger, std::move(onChanged), sahip));
}

GorunumTanim ListeAyarTile::siralamaTuru(QObject* sahip, std::vector<MenuEleman> elemanlar, int deger,
                                         std::function<void(int)> onChanged) {
    return gorunum(new ListeAyarTile(DilGenel::inst().siralamaTuru, QStringLiteral("qrc:/assets/_standart/svg/ikon/sort.svg"),
                                     std::move(elemanlar), deger, std::move(onChanged), sahip));
}
