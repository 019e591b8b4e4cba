#pragma once
// The school's records as the board keeps them: links, messages and their
// per-board rows, the school, its users and its boards. Own fields are named by
// their wire keys; id ("a", field 0) and zaman ("b", field 1) come from EntityLocal.

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "io/veritabani/EntityTemel.h"

#include "model/OkulAyarData.h"

// A link of the school.
class LinkEntity : public EntityLocal {
public:
    static constexpr int TIP = 100;
    int tipId() const override { return TIP; }

    qint64 c = 0;   // school id
    QString d;      // title
    QString e;      // web address
    qint64 f = 0;   // icon code point

    // The link list's search: title first, then address, both upper-cased.
    bool isEslesiyor(const QString& aranan) const;

    static std::shared_ptr<LinkEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A message's row for one board.
class MesajTahtaEntity : public EntityLocal {
public:
    static constexpr int TIP = 103;
    int tipId() const override { return TIP; }

    qint64 c = 0;  // school id
    qint64 d = 0;
    qint64 e = 0;
    qint64 f = 0;

    static std::shared_ptr<MesajTahtaEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A message of the school. Its body is rich-text operations as JSON text
// (holds "insert" in quotes) or plain text.
class MesajEntity : public EntityLocal {
public:
    static constexpr int TIP = 102;
    int tipId() const override { return TIP; }

    qint64 c = 0;  // school id
    qint64 d = 0;  // sender's user id
    QString e;     // body
    std::vector<std::shared_ptr<MesajTahtaEntity>> f;  // not stored

    bool isZenginMetin() const { return e.contains(QStringLiteral("\"insert\"")); }

    static std::shared_ptr<MesajEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// The school.
class OkulEntity : public EntityLocal {
public:
    static constexpr int TIP = 104;
    int tipId() const override { return TIP; }

    qint64 c = 0;
    QString d;
    qint64 e = 0;
    qint64 f = 0;
    QString g;  // school code: the name of its USB key files
    QString h;
    QString k;
    QString l;  // key secret of the USB key files
    QString m;
    std::optional<QString> n;  // schedule as JSON text

    // The schedule; an empty or missing text gives the empty schedule. Throws on a text it cannot read.
    OkulAyarData getOkulAyarData() const;

    static std::shared_ptr<OkulEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A user of the school.
class OkulKullaniciEntity : public EntityLocal {
public:
    static constexpr int TIP = 105;
    int tipId() const override { return TIP; }

    qint64 c = 0;  // school id
    qint64 d = 0;  // user id
    QString e;     // display name
    qint64 f = 0;
    QString g;

    static std::shared_ptr<OkulKullaniciEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A board of the school. Its school id is d, not c.
class TahtaEntity : public EntityLocal {
public:
    static constexpr int TIP = 106;
    int tipId() const override { return TIP; }

    qint64 c = 0;  // number shown in the side menu's footer
    qint64 d = 0;  // school id
    QString e;     // board name
    qint64 f = 0;

    static std::shared_ptr<TahtaEntity> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};
