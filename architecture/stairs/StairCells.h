#pragma once
// Registration of the stairs' cell classes; it also installs the messages
// of the edit tools' stair parameter buttons.

bool RegisterStairCellClasses();
// The stairs' messages for the parameter buttons (tools/framework/).
void InstallStairsParamButMsgs();
