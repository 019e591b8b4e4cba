/*
 * Checks the range of integer keys and orders keys, saves and deletes a bound record through its
 * box, and holds the field list and typed getters used when a record is read. AlanListesi keeps
 * the fields in arrival order in a vector. It also keeps a 256-slot table that maps each field
 * number to its place plus one, so a lookup by number needs no search. AlanOkuyucu wraps one such
 * list and turns a missing or wrong-kinded required field into a KutuHatasi through eksikAlan.
 */
#include "io/veritabani/KutuKaydi.h"

#include "io/veritabani/KutuHam.h"
#include "io/veritabani/KutuKodlama.h"

// Delegating to the qint64 constructor makes a negative int go through the same range check.
KutuAnahtar::KutuAnahtar(int sayi) : KutuAnahtar(qint64(sayi)) {}

KutuAnahtar::KutuAnahtar(qint64 sayi) {
    if (sayi < 0 || sayi > 0xFFFFFFFFLL) throw KutuHatasi(QStringLiteral("integer key %1 is outside 0 to 2^32-1").arg(sayi));
    _d = quint32(sayi);
}

// Every integer key sorts before every text key; integer keys compare by number.
bool KutuAnahtar::_metinliKucuk(const KutuAnahtar& o) const {
    if (isSayi() != o.isSayi()) return isSayi();
    if (isSayi()) return sayi() < o.sayi();
    // QString compares UTF-16 code units.
    return metin() < o.metin();
}

QCoro::Task<> KutuKaydi::kaydet() {
    if (!_kutu) throw KutuHatasi(QStringLiteral("the record is not in a box"));
    // The record goes in as the value _tutucu builds from it, so the key it is bound to is
    // overwritten in place.
    co_await _kutu->put(_anahtar, _kutu->_tutucu(*this));
}

QCoro::Task<> KutuKaydi::sil() {
    if (!_kutu) throw KutuHatasi(QStringLiteral("the record is not in a box"));
    co_await _kutu->sil(_anahtar);
}

void eksikAlan(int no, const char* tur) {
    throw KutuHatasi(QStringLiteral("required field %1 is missing or not %2").arg(no).arg(QLatin1String(tur)));
}

quint16& AlanListesi::_yeri(int no) {
    // Casting to unsigned turns a negative number into a huge one, so this single comparison
    // rejects both ends; for example, -1 and 256 are both refused.
    if (unsigned(no) >= _yer.size()) throw KutuHatasi(QStringLiteral("field number %1 out of range").arg(no));
    return _yer[size_t(no)];
}

KutuDeger& AlanListesi::operator[](int no) {
    quint16& yer = _yeri(no);
    // The slot holds place plus one. If the first field added is number 7, _v gets size 1 and
    // _yer[7] becomes 1, and a later lookup reads _v[0].
    if (yer) return _v[yer - 1u].second;
    _v.emplace_back(no, KutuDeger{});
    yer = quint16(_v.size());
    return _v.back().second;
}

void AlanListesi::koy(int no, KutuDeger&& d) {
    quint16& yer = _yeri(no);
    if (yer) {
        _v[yer - 1u].second = std::move(d);
        return;
    }
    _v.emplace_back(no, std::move(d));
    yer = quint16(_v.size());
}

void AlanListesi::temizle() {
    // Only the slots of fields actually present are reset, rather than all 256, and the vector
    // keeps its capacity for the next record.
    for (const auto& [no, d] : _v) _yer[size_t(no)] = 0;
    _v.clear();
}

const KutuDeger* AlanOkuyucu::ham(int no) const { return alanlar.bul(no); }

qint64 AlanOkuyucu::tamsayi(int no) const {
    const KutuDeger* d = ham(no);
    if (d) {
        if (auto* i = std::get_if<qint64>(d)) return *i;
        // A stored double is also accepted as an integer, converted by tamsayiyaCevir.
        if (auto* r = std::get_if<double>(d)) return kutukod::tamsayiyaCevir(*r);
    }
    eksikAlan(no, "an integer");
}

QString AlanOkuyucu::metin(int no) const {
    const KutuDeger* d = ham(no);
    if (d)
        if (auto* s = std::get_if<QString>(d)) return *s;
    eksikAlan(no, "a text");
}

QByteArray AlanOkuyucu::baytlar(int no) const {
    const KutuDeger* d = ham(no);
    if (d)
        if (auto* b = std::get_if<QByteArray>(d)) return *b;
    eksikAlan(no, "bytes");
}

KutuTarih AlanOkuyucu::tarih(int no) const {
    const KutuDeger* d = ham(no);
    if (d)
        if (auto* t = std::get_if<KutuTarih>(d)) return *t;
    eksikAlan(no, "a date-time");
}

std::optional<QString> AlanOkuyucu::metinYaDaBos(int no) const {
    const KutuDeger* d = ham(no);
    // Missing and none both give nullopt; any other kind still throws.
    if (!d || kutudeger::bosMu(*d)) return std::nullopt;
    if (auto* s = std::get_if<QString>(d)) return *s;
    eksikAlan(no, "a text or none");
}

std::optional<qint64> AlanOkuyucu::tamsayiYaDaBos(int no) const {
    const KutuDeger* d = ham(no);
    if (!d || kutudeger::bosMu(*d)) return std::nullopt;
    // Delegates to tamsayi, so a double is converted here too.
    return tamsayi(no);
}
