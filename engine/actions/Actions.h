// The action library: everything that changes a node over time, or at once, run by the ActionManager.
//
// Include this one header to compose animations: moves, jumps and Bézier arcs (PathActions.h), scale,
// rotation and skew (TransformActions.h), fades and tints (ColorActions.h), waits and float tweens
// (TimedActions.h), instants and call-backs (InstantActions.h), Sequence/Spawn/Repeat/RepeatForever/Speed
// (CompositeActions.h), easings (ActionEase.h over the curves of Easing.h) and frame animation (Animate.h).
// Depends on the scene graph (Node) and, for Animate, on the renderer's SpriteFrame.
// Deliberately not here: timers (Scheduler), timeline animations of editor files (studio), and any
// threading: actions run on the UI thread, stepped once per frame. docs/actions.md explains the model.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PathActions.h"
#include "engine/actions/TimedActions.h"
#include "engine/actions/TransformActions.h"
