#pragma once
// Anything ListeKiyaslama can match against another of its kind.

class Esitlenebilir {
public:
    virtual ~Esitlenebilir() = default;
    virtual bool isEsit(const Esitlenebilir& diger) const = 0;
};
