#include "view/DragIndexes.h"

void FindRepositionP12bestIndexes_legacy(int& g, int& i, int& g2, int& i2, int count, bool single) {
    // One line cannot pair with another.
    if (single || count < 2) {
        g2 = g;
        i2 = i;
        return;
    }
    if (count == 2) {
        if (g == 1) {
            g = 0;
            --i;
        }
        g2 = 1;
        i2 = i + 1;
        return;
    }
    if (g == 0) {
        g = 1;
        ++i;
    } else if (g == count - 1) {
        g = count - 2;
        --i;
    } else if (g != 1 && g != count - 2) {
        // An inner line pairs with the neighbour on the side its basis
        // function leans to.
        if (i == 1) {
            g2 = g + 1;
            i2 = i + 1;
        } else {
            g2 = g;
            i2 = i;
            --g;
            --i;
        }
        return;
    }
    g2 = g;
    i2 = i;
}
