// A window that shows the skinned controls, for people to look at.
#include <QWidget>

namespace vellory {

int RunControlsDemo() { return 0; }

}  // namespace vellory
