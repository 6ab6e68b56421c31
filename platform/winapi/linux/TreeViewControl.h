// The tree-view control ("SysTreeView32") of the Linux services.
#pragma once

#include "ControlFactory.h"

namespace winapi {

Window* makeTreeViewControl(const ControlSpec& spec, Window* parent, QWidget* parentWidget);

}  // namespace winapi
