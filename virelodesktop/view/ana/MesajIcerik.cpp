#include "view/ana/MesajIcerik.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "extension/StringExtension.h"
#include "view/EkranAcici.h"
#include "view/ozel/WebViewController.h"

MesajIcerik& MesajIcerik::inst() {
    static MesajIcerik* m = new MesajIcerik;
    return *m;
}

bool MesajIcerik::isZengin(const QString& govde) { return govde.contains(QStringLiteral("\"insert\"")); }

namespace {
std::optional<nlohmann::json> deltaOku(const QString& delta) {
    if (delta.trimmed().isEmpty()) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(delta.toStdString(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    // Either the operations themselves or {"ops": [...]}.
    if (j.is_object() && j.contains("ops")) j = j["ops"];
    if (!j.is_array()) return std::nullopt;
    for (const auto& op : j)
        if (!op.is_object() || !op.contains("insert")) return std::nullopt;
    return j;
}

QString ekSatir(const nlohmann::json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString(); }

// A colour and nothing more: anything else in the style (a background picture
// from some address) would be fetched by the viewer.
bool isRenk(const QString& renk) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(#[0-9A-Fa-f]{3,8}|[A-Za-z]+|rgba?\(\s*[0-9.%]+(\s*,\s*[0-9.%]+){2,3}\s*\))$)"));
    return re.match(renk.trimmed()).hasMatch();
}
}  // namespace

QString MesajIcerik::duzMetin(const QString& delta) {
    auto j = deltaOku(delta);
    if (!j) return {};
    QString s;
    for (const auto& op : *j) {
        const auto& ins = op["insert"];
        // Embedded objects (pictures and the like) take one place, as in the editor.
        s += ins.is_string() ? QString::fromStdString(ins.get<std::string>()) : QStringLiteral("\uFFFC");
    }
    return s;
}

QString MesajIcerik::html(const QString& delta) {
    auto j = deltaOku(delta);
    if (!j) return {};
    QString govde, satir;
    auto satirBitir = [&](const nlohmann::json* nitelik) {
        QString ac, kapa;
        if (nitelik && nitelik->is_object()) {
            if (nitelik->contains("header")) {
                const int h = std::clamp((*nitelik)["header"].is_number_integer() ? (*nitelik)["header"].get<int>() : 1, 1, 6);
                ac = QStringLiteral("<h%1>").arg(h);
                kapa = QStringLiteral("</h%1>").arg(h);
            } else if (nitelik->contains("list")) {
                ac = QStringLiteral("<ul><li>");
                kapa = QStringLiteral("</li></ul>");
            } else if (nitelik->contains("blockquote")) {
                ac = QStringLiteral("<blockquote>");
                kapa = QStringLiteral("</blockquote>");
            }
            if (nitelik->contains("align")) {
                const QString a = ekSatir((*nitelik)["align"]).toHtmlEscaped();
                ac = QStringLiteral("<div align=\"%1\">").arg(a) + ac;
                kapa += QStringLiteral("</div>");
            }
        }
        if (ac.isEmpty()) {
            ac = QStringLiteral("<p>");
            kapa = QStringLiteral("</p>");
        }
        govde += ac + satir + kapa;
        satir.clear();
    };
    for (const auto& op : *j) {
        const auto& ins = op["insert"];
        const nlohmann::json* nit = op.contains("attributes") ? &op["attributes"] : nullptr;
        if (!ins.is_string()) continue;
        const QStringList parcalar = QString::fromStdString(ins.get<std::string>()).split(QLatin1Char('\n'));
        for (int i = 0; i < parcalar.size(); ++i) {
            if (i > 0) satirBitir(nit);
            QString p = parcalar[i].toHtmlEscaped();
            if (p.isEmpty()) continue;
            if (nit && nit->is_object()) {
                const auto& n = *nit;
                auto var = [&n](const char* k) { return n.contains(k) && n[k].is_boolean() && n[k].get<bool>(); };
                if (var("bold")) p = "<b>" + p + "</b>";
                if (var("italic")) p = "<i>" + p + "</i>";
                if (var("underline")) p = "<u>" + p + "</u>";
                if (var("strike")) p = "<s>" + p + "</s>";
                if (n.contains("color") && n["color"].is_string() && isRenk(ekSatir(n["color"])))
                    p = QStringLiteral("<span style=\"color:%1\">").arg(ekSatir(n["color"]).toHtmlEscaped()) + p + "</span>";
                // A link that is not a web page (mailto: and the like) stays text.
                if (n.contains("link") && n["link"].is_string() && isWebAdresi(ekSatir(n["link"])))
                    p = QStringLiteral("<a href=\"%1\">").arg(ekSatir(n["link"]).toHtmlEscaped()) + p + "</a>";
            }
            satir += p;
        }
    }
    if (!satir.isEmpty()) satirBitir(nullptr);
    return govde;
}

QString MesajIcerik::ozet(const QString& metin) { return StringExtension::ozet(metin); }

QString MesajIcerik::ozetMetin(const QString& govde) {
    if (!isZengin(govde)) return govde;
    return ozet(duzMetin(govde).trimmed());
}

QString MesajIcerik::linkliMetin(const QString& metin) {
    // E-mail addresses are matched too, so that a www. inside one is not taken
    // for a site; they stay text: the web view has nothing to show for them.
    static const QRegularExpression re(
        QStringLiteral(R"((https?://[^\s<>"]+|www\.[^\s<>"]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"));
    QString sonuc;
    qsizetype son = 0;
    for (auto it = re.globalMatch(metin); it.hasNext();) {
        const auto m = it.next();
        sonuc += metin.mid(son, m.capturedStart() - son).toHtmlEscaped();
        const QString adres = m.captured();
        son = m.capturedEnd();
        if (adres.contains(QLatin1Char('@')) && !adres.contains(QLatin1String("://"))) {
            sonuc += adres.toHtmlEscaped();
            continue;
        }
        const QString hedef = adres.startsWith(QLatin1String("www.")) ? QStringLiteral("https://") + adres : adres;
        sonuc += QStringLiteral("<a href=\"%1\">%2</a>").arg(hedef.toHtmlEscaped(), adres.toHtmlEscaped());
    }
    sonuc += metin.mid(son).toHtmlEscaped();
    sonuc.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return sonuc;
}

bool MesajIcerik::isWebAdresi(const QString& adres) {
    const QString a = adres.trimmed();
    // As the web view reads it; a bare e-mail address would read as a user at a site.
    const QUrl u = WebViewController::gosterilecekAdres(a);
    if (u.scheme() == QLatin1String("about") || !u.userInfo().isEmpty()) return false;
    // A scheme of its own (mailto:, tel:) is no page, though the view may read it
    // as a host; "host:port" is a page.
    static const QRegularExpression sema(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9+.-]*):(?!\d+(?:[/?#]|$)))"));
    const auto m = sema.match(a);
    if (!m.hasMatch()) return true;
    const QString s = m.captured(1).toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

void MesajIcerik::linkAc(const QString& adres, const QString& baslik) {
    // Only a web page has something to show; anything else would be a blank page.
    if (!isWebAdresi(adres)) return;
    if (EkranAcici::webView) EkranAcici::webView(adres, baslik.isEmpty() ? adres : baslik);
}
