/*
 * Binds a record type to one Kutu box and builds listing, lookup, insert, update and delete on it.
 * Subclasses choose the primary key and the hooks that run before inserts and updates and after
 * deletions. KutuTabloBase keys by uid and KutuTabloLocal by id. The box's own key travels in each
 * record's hivKey: listing and inserting set it, and the hooked update needs it.
 */
#pragma once
// Table bases over one open box. The hooked operations stamp the last local
// write (setting 9) and journal every deletion; the sync variants do neither.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <vector>

#include "core/Gorev.h"
#include "io/Saat.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/veritabani/EntityTemel.h"
#include "io/veritabani/Kutu.h"

template <typename T>
class AnaTabloTemel {
public:
    virtual ~AnaTabloTemel() = default;
};

template <typename T>
class KutuTabloTemel : public AnaTabloTemel<T> {
public:
    using Ptr = std::shared_ptr<T>;
    using Kosul = std::function<bool(const T&)>;

    KutuTabloTemel(QString tabloAdi, Kutu<T> box) : _tabloAdi(std::move(tabloAdi)), _box(box) {}

    virtual Kutu<T>& box() { return _box; }
    virtual QString tabloAdi() const { return _tabloAdi; }

    virtual qint64 getPrimaryKey(const T& kayit) const = 0;
    virtual void onEklemeOncesi(T& kayit) = 0;
    virtual void onGuncellemeOncesi(T& kayit) = 0;
    virtual void onSilindi(const T& kayit) = 0;
    // The cascade hook: deletes the records linked to this one.
    virtual QCoro::Task<bool> silBaglantiliKayitlar(Ptr kayit) { co_return true; }

    // Lists every entry that passes kosul, or every entry when kosul is empty. On the way it
    // writes each entry's box key into hivKey, or clears hivKey when the key is not numeric.
    QCoro::Task<std::vector<Ptr>> listeleBase(bool isBaglantili = true, Kosul kosul = {}) {
        std::vector<Ptr> sonuc;
        for (auto& [anahtar, kayit] : box().girisler()) {
            if (kosul && !kosul(*kayit)) continue;
            kayit->hivKey = anahtar.isSayi() ? std::optional<qint64>(anahtar.sayi()) : std::nullopt;
            sonuc.push_back(kayit);
        }
        co_return sonuc;
    }
    QCoro::Task<std::vector<Ptr>> listele(bool isBaglantili = true) { return listeleBase(isBaglantili); }

    // A linear search that lists the whole table, which refreshes every hivKey. Returns the first
    // record whose primary key matches, or a null pointer when none does.
    QCoro::Task<Ptr> getirFromPrimaryKey(qint64 anahtar) {
        for (auto& k : co_await listeleBase())
            if (getPrimaryKey(*k) == anahtar) co_return k;
        co_return Ptr{};
    }

    QCoro::Task<bool> ekle(Ptr kayit) { return ekleBase(std::move(kayit)); }
    // The hook runs first so that values it fills in, such as a new uid, are stored. The key the
    // box hands back becomes hivKey, so a later guncelle writes to the same entry.
    QCoro::Task<bool> ekleBase(Ptr kayit) {
        onEklemeOncesi(*kayit);
        const quint32 anahtar = co_await box().add(kayit);
        kayit->hivKey = anahtar;
        _damga();
        co_return true;
    }
    QCoro::Task<bool> ekleToplu(std::vector<Ptr> liste) {
        bool hepsi = true;
        // The await sits left of &&, so every record is inserted even after one fails. hepsi ends
        // true only if all of them succeeded.
        for (auto& k : liste) hepsi = (co_await ekleBase(k)) && hepsi;
        co_return hepsi;
    }

    QCoro::Task<bool> guncelle(Ptr kayit) { return guncelleBase(std::move(kayit)); }
    // The hook runs before the key check, so a record never listed or inserted has its hook run
    // and then throws.
    QCoro::Task<bool> guncelleBase(Ptr kayit) {
        onGuncellemeOncesi(*kayit);
        if (!kayit->hivKey) _anahtarYok();
        co_await box().put(KutuAnahtar(*kayit->hivKey), kayit);
        _damga();
        co_return true;
    }
    QCoro::Task<bool> guncelleToplu(std::vector<Ptr> liste) {
        bool hepsi = true;
        for (auto& k : liste) hepsi = (co_await guncelleBase(k)) && hepsi;
        co_return hepsi;
    }

    // Removal goes through the record's own sil(), not the box, and the deletion hook follows it.
    QCoro::Task<bool> silBase(Ptr kayit) {
        co_await kayit->sil();
        onSilindi(*kayit);
        co_return true;
    }
    QCoro::Task<bool> silToplu(std::vector<Ptr> liste) {
        bool hepsi = true;
        for (auto& k : liste) hepsi = (co_await silBase(k)) && hepsi;
        co_return hepsi;
    }

    // Each matching entry leaves the box, and with isBaglantili its linked records follow before
    // the next entry. One stamp is started after the pass, even when nothing matched. The deletion
    // hooks run only after every removal.
    QCoro::Task<bool> silKosulBase(bool isBaglantili = true, Kosul kosul = {}) {
        std::vector<Ptr> silinenler;
        for (auto& [anahtar, kayit] : box().girisler()) {
            if (kosul && !kosul(*kayit)) continue;
            co_await box().sil(anahtar);
            silinenler.push_back(kayit);
            if (isBaglantili) co_await silBaglantiliKayitlar(kayit);
        }
        _damga();
        for (auto& k : silinenler) onSilindi(*k);
        co_return true;
    }
    QCoro::Task<bool> hepsiniSil() { return silKosulBase(true); }
    QCoro::Task<bool> silFromPrimaryKey(qint64 anahtar) {
        return silKosulBase(true, [this, anahtar](const T& k) { return getPrimaryKey(k) == anahtar; });
    }

    // The full sync's writers: no hooks, no hivKey, no stamp, no journal.
    QCoro::Task<> ekleEsitleme(std::vector<Ptr> liste) {
        // The box chooses each key, and the records' hivKey is left as it was.
        for (auto& k : liste) co_await box().add(k);
    }
    QCoro::Task<> guncelleTopluEsitleme(std::vector<Ptr> liste) {
        // One pass over the box: each primary key to the store key of its first record.
        std::map<qint64, std::optional<qint64>> anahtarlar;
        for (auto& [anahtar, kayit] : box().girisler())
            anahtarlar.try_emplace(getPrimaryKey(*kayit),
                                   anahtar.isSayi() ? std::optional<qint64>(anahtar.sayi()) : std::nullopt);
        std::vector<std::pair<KutuAnahtar, KutuDeger>> yazimlar;
        for (auto& k : liste) {
            auto it = anahtarlar.find(getPrimaryKey(*k));
            // Records whose primary key is not in the box are skipped, not added. Example: the box
            // holds uid 42 at key 7 and again at 9. An incoming uid 42 is written at 7, and an
            // incoming uid 50 is written nowhere.
            if (it == anahtarlar.end()) continue;
            k->hivKey = it->second;
            // A match whose box key is not numeric throws before the single batch write below, so
            // nothing is written.
            if (!k->hivKey) _anahtarYok();
            yazimlar.emplace_back(KutuAnahtar(*k->hivKey), KutuDeger(std::shared_ptr<KutuKaydi>(k)));
        }
        co_await box().ham()->putHepsi(std::move(yazimlar));
    }
    QCoro::Task<> silEsitlemeToplu(std::vector<Ptr> liste) {
        for (auto& k : liste) co_await k->sil();
    }

protected:
    // Stamp setting 9, not awaited.
    void _damga() { gorev::baslat(EsitlemeServis::inst().setSonKayitUtc(), QStringLiteral("KutuTabloTemel->damga")); }
    [[noreturn]] void _anahtarYok() {
        throw std::runtime_error(
            (QStringLiteral("Güncelleme için gerekli olan hiv key null. box.name=") + box().ad()).toStdString());
    }

private:
    QString _tabloAdi;
    Kutu<T> _box;
};

// Tables of records derived from EntityBase: primary key uid.
template <typename T>
class KutuTabloBase : public KutuTabloTemel<T> {
public:
    using KutuTabloTemel<T>::KutuTabloTemel;
    qint64 getPrimaryKey(const T& k) const override { return k.uid; }
    void onEklemeOncesi(T& k) override {
        k.zaman = Saat::simdiSaniye();
        // Every insert restamps zaman in seconds. A uid below 1, such as 0 or -3, is replaced by a
        // fresh unique integer, while a positive uid from the caller is kept.
        if (k.uid < 1) k.uid = Saat::getUniqueInt();
    }
    // An update through the hooks keeps the record's own zaman.
    void onGuncellemeOncesi(T&) override {}
    // Starts two unawaited tasks: the last-write stamp, and a journal entry of the table name and
    // uid.
    void onSilindi(const T& k) override {
        gorev::baslat(EsitlemeServis::inst().setSonKayitUtc(), QStringLiteral("KutuTabloBase->onSilindi"));
        gorev::baslat(EsitlemeServis::inst().silinenEkle(this->tabloAdi(), k.uid), QStringLiteral("KutuTabloBase->onSilindi"));
    }
    QCoro::Task<std::shared_ptr<T>> getirFromUid(qint64 uid) { return this->getirFromPrimaryKey(uid); }
    QCoro::Task<bool> silFromUid(qint64 uid) { return this->silFromPrimaryKey(uid); }
};

// Tables of records derived from EntityLocal: primary key id.
template <typename T>
class KutuTabloLocal : public KutuTabloTemel<T> {
public:
    using KutuTabloTemel<T>::KutuTabloTemel;
    qint64 getPrimaryKey(const T& k) const override { return k.id; }
    // Unlike KutuTabloBase, an insert leaves id untouched and sets only zaman.
    void onEklemeOncesi(T& k) override { k.zaman = Saat::simdiSaniye(); }
    // An update through the hooks keeps the service's zaman, which the message lists sort and age by.
    void onGuncellemeOncesi(T&) override {}
    void onSilindi(const T& k) override {
        gorev::baslat(EsitlemeServis::inst().setSonKayitUtc(), QStringLiteral("KutuTabloLocal->onSilindi"));
        gorev::baslat(EsitlemeServis::inst().silinenEkle(this->tabloAdi(), k.id), QStringLiteral("KutuTabloLocal->onSilindi"));
    }
    QCoro::Task<std::shared_ptr<T>> getirFromId(qint64 id) { return this->getirFromPrimaryKey(id); }
};
