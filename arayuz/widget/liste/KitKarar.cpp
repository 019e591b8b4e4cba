#include "widget/liste/KitKarar.h"

KitKarar& KitKarar::inst() {
    static KitKarar* k = new KitKarar;
    return *k;
}
