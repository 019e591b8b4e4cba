#pragma once
// What the school's list screens (messages, links) share: all records as last
// loaded, the search over them, sorting by the screen's own settings, the
// settings sheet and the title with its record count.

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotimer.h>
#include <vector>

#include "ayar/AyarServis.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "view/mesaj/ListeAyarTile.h"
#include "widget/BildirimKatmani.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

template <typename T, typename AyarT>
class SiraliListeController : public ListeControllerBase<std::shared_ptr<T>> {
public:
    using Ptr = std::shared_ptr<T>;
    using ListeControllerBase<Ptr>::ListeControllerBase;

    // The settings of this screen; read afresh at each sort and each title.
    const AyarT& ayar() const { return _ayar; }
    const std::vector<Ptr>& tumKayitlar() const { return _tumKayitlar; }

    // The title, followed by " (rows now shown)" while the count is to be shown.
    QString baslikMetni() const {
        QString b = baslik();
        if (_ayar.isKayitSayisiniGoster())
            b += QStringLiteral(" (") + SayiExtension::toStringDil(this->kayitSayisi()) + QStringLiteral(")");
        return b;
    }

    // The records that match, in the order of all records, shown sorted. An
    // empty text matches every record.
    QCoro::Task<> onTextDegisti(QString metin) {
        QList<Ptr> eslesen;
        for (const Ptr& k : _tumKayitlar)
            if (metin.isEmpty() || isEslesiyor(*k, metin)) eslesen << k;
        co_await sirala(std::move(eslesen));
    }

    // Sorts the given list, or all records, by the settings and hands it to the list.
    QCoro::Task<> sirala(std::optional<QList<Ptr>> liste = std::nullopt) {
        QList<Ptr> l = liste ? std::move(*liste) : QList<Ptr>(_tumKayitlar.begin(), _tumKayitlar.end());
        siralaListe(l, _ayar.siralamaType(), _ayar.isArtan(), [this](const T& k) { return ad(k); });
        // The screen may go while we wait for the next turn.
        QPointer<ListeControllerTaban> ben(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!ben) co_return;
        co_await this->filtrele(l);
    }

    // Key 0: by name, compared by character code; key 1: by time; else as given.
    // Equal keys keep their order in either direction.
    template <typename AdFn>
    static void siralaListe(QList<Ptr>& l, qint64 siralamaType, bool artan, AdFn adFn) {
        if (siralamaType == 0)
            ListeExtension::sirala(
                l, [&](const Ptr& x, const Ptr& y) { return QString::compare(adFn(*x), adFn(*y), Qt::CaseSensitive); },
                artan);
        else if (siralamaType == 1)
            ListeExtension::sirala(
                l, [](const Ptr& x, const Ptr& y) { return x->zaman < y->zaman ? -1 : (x->zaman > y->zaman ? 1 : 0); },
                artan);
    }

    // The settings sheet: record count, sort key, sort direction. The tiles go with the sheet.
    QCoro::Task<> ayarDialog() {
        QPointer<ListeControllerTaban> ben(this);
        QPointer<QObject> sahip = new QObject(this);
        std::vector<GorunumTanim> tiles;
        tiles.push_back(ListeAyarTile::gorunurluk(sahip, DilGenel::inst().kayitSayisi,
                                                  int(_ayar.kayitSayisiniGoster()),
                                                  _geriCagri(&SiraliListeController::kayitSayisiSecildi)));
        tiles.push_back(
            siralamaWidget(sahip, int(_ayar.siralamaType()), _geriCagri(&SiraliListeController::siralamaSecildi)));
        tiles.push_back(ListeAyarTile::siralamaYon(sahip, int(_ayar.siralamaYonType()),
                                                   _geriCagri(&SiraliListeController::siralamaYonSecildi)));
        co_await BottomDialog::goster(DilGenel::inst().ayarlar, std::move(tiles));
        if (sahip) sahip->deleteLater();
    }

    // The sheet's choices. A new sort key or direction shows all records again,
    // re-sorted; the search text, if any, stays in the field but is not applied.
    void kayitSayisiSecildi(int v) {
        _ayar.setKayitSayisiniGoster(v);
        ayarYenilendi();
    }
    void siralamaSecildi(int v) {
        _ayar.setSiralamaType(v);
        ayarYenilendi();
        gorev::baslat(sirala(), QStringLiteral("ListeController->sirala"));
    }
    void siralamaYonSecildi(int v) {
        _ayar.setSiralamaYonType(v);
        ayarYenilendi();
        gorev::baslat(sirala(), QStringLiteral("ListeController->sirala"));
    }

    // The screen's search callback.
    void onAra(const QString& metin) override {
        gorev::baslat(onTextDegisti(metin), QStringLiteral("ListeController->onTextDegisti"));
    }

    // The close button: the screen goes, and any notice with it.
    static void ekraniKapat() {
        BildirimKatmani::inst().hepsiniKapat();
        Navigasyon::inst().geri();
    }

    // The record behind a row; none for a row number out of range.
    Ptr kayit(int no) const {
        if (no < 0 || no >= int(_tumKayitlar.size())) return nullptr;
        return _tumKayitlar[size_t(no)];
    }

protected:
    virtual QString baslik() const = 0;
    virtual bool isEslesiyor(const T& k, const QString& aranan) const = 0;
    // The name that sort key 0 compares.
    virtual QString ad(const T& k) const = 0;
    // The screen's own sort-key tile.
    virtual GorunumTanim siralamaWidget(QObject* sahip, int deger, std::function<void(int)> onChanged) const = 0;
    // The settings observable changed: redraw the title.
    virtual void ayarYenilendi() = 0;

    void setTumKayitlar(std::vector<Ptr> l) {
        _tumKayitlar = std::move(l);
        _siraNo.clear();
        for (size_t i = 0; i < _tumKayitlar.size(); ++i) _siraNo.insert(_tumKayitlar[i].get(), int(i));
    }
    // A row's number in all records, so a tap finds its record again.
    int siraNo(const Ptr& k) const { return _siraNo.value(k.get(), -1); }

private:
    std::function<void(int)> _geriCagri(void (SiraliListeController::*f)(int)) {
        QPointer<ListeControllerTaban> ben(this);
        return [ben, this, f](int v) {
            if (ben) (this->*f)(v);
        };
    }

    AyarT _ayar;
    std::vector<Ptr> _tumKayitlar;
    QHash<const T*, int> _siraNo;
};
