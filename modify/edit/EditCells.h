#pragma once
// Registration of the edit layer's cell classes: the edit operations the
// vault can build again by their class keys, their selection cells, the
// refine tool and the vault record.

bool RegisterEditCellClasses();
