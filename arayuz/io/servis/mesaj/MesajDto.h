#pragma once
// The wire records of the support conversation: one-letter keys, sent as the
// envelope's inner text and read from the reply's "d" text.

#include <QString>
#include <memory>
#include <vector>

#include "io/servis/Talep.h"

class Mesaj;

struct MesajEslemeTalepDto {
    qint64 a = 0;  // device id
    qint64 b = 0;  // 0: every message; else the last fetch, Unix seconds
    ojson toJson() const { return ojson{{"a", a}, {"b", b}}; }
};

struct MesajDto {
    qint64 a = 0;  // id
    qint64 b = 0;  // written
    qint64 c = 0;  // read, 0 unread
    qint64 d = 0;  // 1 from support, 0 from this board
    QString e;     // text
    QString f;     // translation
    QString g;     // attachment file name
    // Throws on a value of another kind; absent keys give their defaults.
    static MesajDto getFromJson(const ojson& j);
    std::shared_ptr<Mesaj> getMesajEntity() const;
};

struct MesajEslemeCevapDto {
    std::vector<MesajDto> a;
    // The whole list is decoded before anything is used: a bad entry fails the reply.
    static MesajEslemeCevapDto getFromJson(const ojson& j);
};

struct MesajEkleTalepDto {
    qint64 a = 0;  // device id
    QString b;     // text, or the file name of a file
    qint64 c = 0;
    qint64 d = 0;  // user id
    ojson toJson() const { return ojson{{"a", a}, {"b", servis::s8(b)}, {"c", c}, {"d", d}}; }
};

struct MesajEkleCevapDto {
    qint64 a = 0;  // new id
    qint64 b = 0;  // its time
    QString c;     // stored file name of an upload
    static MesajEkleCevapDto getFromJson(const ojson& j);
};

struct MesajOkunduTalepDto {
    qint64 a = 0;
    qint64 b = 1;
    ojson toJson() const { return ojson{{"a", a}, {"b", b}}; }
};

struct MesajDosyaIndirTalepDto {
    qint64 a = 0;  // message id
    ojson toJson() const { return ojson{{"a", a}}; }
};

// Decodes a reply's "d" text as a JSON object; throws on anything else.
ojson mesajCevapNesnesi(const QString& d);
