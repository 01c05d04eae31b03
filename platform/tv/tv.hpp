// The text-mode application framework, all of it.
#pragma once

#include "tv/app.hpp"
#include "tv/collections.hpp"
#include "tv/colorsel.hpp"
#include "tv/dialogs.hpp"
#include "tv/fileview.hpp"
#include "tv/help.hpp"
#include "tv/menus.hpp"
#include "tv/msgbox.hpp"
#include "tv/scroll.hpp"
#include "tv/stddlg.hpp"
#include "tv/util.hpp"
#include "tv/views.hpp"
#include "tv/window.hpp"
