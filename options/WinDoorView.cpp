#include "options/WinDoorView.h"

OPT_SET_TABLE(WinDoorView, OptVal<IntCell>("OptI", 0),
              (OptNestedValue<LibOpt, ec_LibType>("WindowOpt", LibOpt::kLType, WinDoorView::kWindowLib,
                                                  WinDoorView::kWindowLib)),
              (OptNestedValue<LibOpt, ec_LibType>("DoorOpt", LibOpt::kLType, WinDoorView::kDoorLib,
                                                  WinDoorView::kDoorLib)))
