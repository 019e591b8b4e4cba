#pragma once
// The tutorial store opened over the temporary folder of the general boxes,
// with the clock fixed, and small builders of reply objects.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <nlohmann/json.hpp>

#include "data/VeritabaniSistem.h"
#include "support/KutuFixture.h"

namespace ogrtest {

using ojson = nlohmann::ordered_json;

inline ojson ogretici(qint64 uid, qint64 grup, const char* baslik, const char* minSurum = "", const char* video = "") {
    return ojson{{"a", uid}, {"b", 11}, {"c", 12}, {"d", 13}, {"e", "x"}, {"f", grup}, {"g", baslik},
                 {"h", std::string("About ") + baslik}, {"k", minSurum}, {"l", video}, {"m", 14}, {"n", 1},
                 {"o", "kalem silgi"}};
}
inline ojson adim(qint64 uid, qint64 ogretici, qint64 resim, qint64 sira) {
    return ojson{{"a", uid}, {"b", 21}, {"f", ogretici}, {"g", resim}, {"h", sira}};
}
inline ojson grup(qint64 uid, const char* ad, qint64 sira) { return ojson{{"a", uid}, {"b", 31}, {"f", ad}, {"g", sira}}; }
inline ojson resim(qint64 uid, const char* aciklama) {
    return ojson{{"a", uid}, {"b", 41}, {"d", 42}, {"k", 43}, {"f", aciklama}};
}
inline ojson set(ojson a = ojson::array(), ojson b = ojson::array(), ojson c = ojson::array(), ojson d = ojson::array(),
                 ojson e = ojson::array()) {
    // A list left as {} is an empty list.
    for (ojson* l : {&a, &b, &c, &d, &e})
        if (l->is_null()) *l = ojson::array();
    return ojson{{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"e", e}};
}
// A small PNG of one colour, as a picture of a step.
inline QByteArray png(QColor renk, QSize boyut = {160, 100}) {
    QImage i(boyut, QImage::Format_RGB32);
    i.fill(renk);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// A small set: group 1 with tutorials 7 (steps 70..72 over pictures 700..702) and 8 (no steps).
inline ojson ornekSet() {
    return set(ojson::array({ogretici(7, 1, "Kalem"), ogretici(8, 1, "Silgi")}),
               ojson::array({resim(700, "Bir"), resim(701, "Iki"), resim(702, "Uc")}),
               ojson::array({adim(70, 7, 700, 1), adim(71, 7, 701, 2), adim(72, 7, 702, 3)}),
               ojson::array({grup(1, "Araclar", 2), grup(2, "Dersler", 1)}));
}

}  // namespace ogrtest

class OgreticiFixture : public GenelFixture {
protected:
    void SetUp() override {
        GenelFixture::SetUp();
        VeritabaniSistem::inst().testIcinSifirla();
        test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
    }
    void TearDown() override {
        VeritabaniSistem::inst().testIcinSifirla();
        GenelFixture::TearDown();
    }
    VeritabaniSistem& vs() { return VeritabaniSistem::inst(); }
    bool esitle(const ogrtest::ojson& j) {
        return test::bekle(vs().ogreticileriEsitle(OgreticiKontrolCevapDto::fromJson(j)));
    }
    template <typename Tablo>
    std::vector<qint64> uidler(Tablo& t) {
        std::vector<qint64> v;
        for (auto& k : test::bekle(t.listele())) v.push_back(k->uid);
        return v;
    }
};
