#pragma once

namespace qor {

class DialogViews;

// The formation template editor's view: the place controls beside the
// drawing square, which paints the template and passes clicks on.
void RegisterFormationTemplateViews(DialogViews& views);

}  // namespace qor
