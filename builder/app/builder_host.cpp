/*
 * Holds the process-wide host pointer, unowned and null until SetBuilder stores one.
 */
#include "builder/app/builder_host.h"

namespace qor {

namespace {
BuilderHost* g_host = nullptr;
}  // namespace

BuilderHost* Builder() { return g_host; }

void SetBuilder(BuilderHost* host) { g_host = host; }

}  // namespace qor
