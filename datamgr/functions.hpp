// The callable functions of the library, one routine each; the table in
// callable.cpp registers them under their names.
#pragma once

#include "datamgr/datamgr.hpp"

namespace datamgr::fn {

Result nstuff(Library&, const Call&);
Result rjust(Library&, const Call&);

Result mCsrOn(Library&, const Call&);
Result mCsrOff(Library&, const Call&);
Result mCol(Library&, const Call&);
Result mRegion(Library&, const Call&);
Result isButton(Library&, const Call&);
Result mWait(Library&, const Call&);

Result curDir(Library&, const Call&);
Result fCreate(Library&, const Call&);
Result fClose(Library&, const Call&);
Result fErase(Library&, const Call&);
Result fWriteLine(Library&, const Call&);
Result isPrinter(Library&, const Call&);
Result fError(Library&, const Call&);

}  // namespace datamgr::fn
