/*
 * Gathers the tween handlers under a page once, at creation, and forwards a show or hide call to
 * each of them.
 */
#include "game/screens/PageAnimHandler.h"

#include "engine/core/GameObject.h"
#include "game/ui/TweenHandler.h"

namespace game {

void PageAnimHandler::describe(engine::TypeBuilder<PageAnimHandler>& t) {
    t.method("Call_TweenIn", &PageAnimHandler::Call_TweenIn);
    t.method("Call_TweenOut", &PageAnimHandler::Call_TweenOut);
}

// Handlers added under the page later are not picked up, as the list is not rebuilt when the page
// is shown.
void PageAnimHandler::onCreate() {
    Tween_Objs.clear();
    for (TweenHandler* h : gameObject().getComponentsInChildren<TweenHandler>(true)) {
        Tween_Objs.emplace_back(h);
    }
}

void PageAnimHandler::Call_TweenIn() {
    for (const engine::Handle<TweenHandler>& h : Tween_Objs) {
        // The handle is resolved on each call, so an element destroyed since creation is skipped.
        if (TweenHandler* t = h.get()) t->Call_Anim();
    }
}

void PageAnimHandler::Call_TweenOut() {
    for (const engine::Handle<TweenHandler>& h : Tween_Objs) {
        if (TweenHandler* t = h.get()) t->Reverse_Anim();
    }
}

}  // namespace game
