/*
 * Picks the picture's sprite anew each frame, once both picture and payable are set.
 */
#include "Scripts/Extensions/PayableLook.h"

#include "engine/ui/Graphic.h"

void PayableLook::OnUpdate() {
    if (!picture || !payable) return;
    picture->sprite = payable() ? payableSprite : unpayableSprite;
}
