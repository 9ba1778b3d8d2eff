// The image manager button beside the photo folder.
#include "app/fichevizaro.h"

namespace vizaro {

void TFicheVizaro::Photos_OutilsClick() {
    // The image manager window does not exist yet: the button stays visible and does nothing.
}

} // namespace vizaro
