#pragma once
// One row of the stick list: the stick's disk record.

#include "core/Esitlenebilir.h"
#include "io/FileHelper.h"
#include "io/servis/cihaz/disk/LinuxUsbHelper.h"

class UsbEntity : public Esitlenebilir {
public:
    UsbEntity() = default;
    explicit UsbEntity(LinuxDisk d) : disk(std::move(d)) {}

    LinuxDisk disk;

    // The size as text ("7.5 GB").
    QString boyut() const { return FileHelper::getFileSize(disk.boyutBayt); }
    // One stick per serial.
    bool isEsit(const Esitlenebilir& diger) const override {
        auto* o = dynamic_cast<const UsbEntity*>(&diger);
        return o && o->disk.serial == disk.serial;
    }
};
