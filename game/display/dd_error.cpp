/*
 * Turns a DirectDraw result code into its name by searching a small table, and reports it in a
 * message box. A code outside the table still gets a printable text. Reporting also asks the
 * application to quit, so a caller only has to back out.
 */
#include <cstdio>

#include "common/app_services.h"
#include "game/display/surface.h"

namespace {

struct ErrorName {
  HRESULT code;
  const char* name;
};

// The failures this layer can still have.
constexpr ErrorName kErrorNames[] = {
    {DDERR_GENERIC, "DDERR_GENERIC"},
    {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY"},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS"},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT"},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
};

}  // namespace

const char* DirectDrawErrorName(HRESULT code) {
  for (const ErrorName& e : kErrorNames) {
    if (e.code == code) return e.name;
  }
  return "Unknown Error";
}

void ReportDirectDrawError(HRESULT code) {
  char text[128];
  std::snprintf(text, sizeof text, "DirectDraw Error %s", DirectDrawErrorName(code));
  // Without an application object there is nothing to show the box or take the quit, so the report
  // ends here.
  if (!qor::HasApp()) return;
  qor::AfxMessageBox(text, "Error", qor::MsgButtons::Ok, qor::MsgIcon::None);
  qor::App().PostQuit();
}
