#pragma once
// The order of component callbacks, written down once.
//
// Per component:
//   onCreate       once, when its object is first active in the hierarchy (a component under an
//                  inactive object waits until the object is activated). On a scene load every
//                  object of the scene is created, in tree order, before any of them starts.
//   onEnable       right after onCreate, and on every later activation of the object or the
//                  component; always paired with onDisable.
//   onStart        once, at the start of the first frame in which the component is enabled,
//                  before any per-frame callback of that frame: so after every onCreate of the
//                  same scene load.
//   onFixedUpdate, onUpdate, onLateUpdate: per frame while enabled and active, from the frame
//                  after onStart on.
//   onDisable      on deactivation, on disabling, and before onDestroy when still enabled.
//   onDestroy      once, at the end of the frame in which it or its object was destroyed (or when
//                  its scene is unloaded); only for components that were created.
//   onApplicationFocus(bool) to every live component when the window gains or loses focus.
//
// Per frame (World::step):
//   1. input hooks
//   2. onStart of components enabled since the last frame
//   3. fixed steps: for every 0.02 s of scaled time, onFixedUpdate then the physics hooks
//   4. onUpdate
//   5. timed calls that came due, then routines whose wait ended
//   6. tween hooks
//   7. onLateUpdate
//   8. end of frame: destroys, then a requested scene load
//   (render hooks run after step(), outside the simulation)
//
// A change to the hierarchy made during a walk never disturbs that walk: new objects and
// components start (and so join the per-frame walks) in the next frame; ones that leave are
// skipped from that moment on; an already started component that is disabled and enabled again
// during a walk is called at most once in it. Destroy takes effect at the end of the frame, so
// handles stay valid until then.

namespace engine {

enum class FramePhase { Input, FixedStep, Tweens, EndOfFrame, Render };

}  // namespace engine
