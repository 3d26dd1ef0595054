/*
 * Offers ClosePanel as a named operation that destroys the component's own object.
 */
#include "screens/PanelCloser.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PanelCloser) { t.Operation("ClosePanel", &PanelCloser::ClosePanel); }

void PanelCloser::ClosePanel() { SceneObject::Destroy(Object()); }
