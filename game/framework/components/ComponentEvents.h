// The names of the events components raise and screens listen for, compared exactly as strings.
// Kept as std::string constants so that raising an event every frame builds no string.
#pragma once

#include <string>

namespace ComponentEvents {

// Touch components.
inline const std::string ComponentTouchBegan = "ComponentTouchBegan";
inline const std::string ComponentTouchMove = "ComponentTouchMove";
inline const std::string ComponentTouchMoveALL = "ComponentTouchMoveALL";
inline const std::string ComponentTouchEnd = "ComponentTouchEnd";
inline const std::string ComponentTouchCancle = "ComponentTouchCancle";
// Pouring.
inline const std::string FallThingstartFall = "FallThingstartFall";
inline const std::string FallThingfallEnd = "FallThingfallEnd";
inline const std::string FallThingMoveEnd = "FallThingMoveEnd";
inline const std::string FallThingResume = "FallThingResume";
inline const std::string FallThingPause = "FallThingPause";
// Tilting.
inline const std::string ACCLE_ROTE_END = "ACCLE_ROTE_END";
inline const std::string ACCLE_ROTE_BACK = "ACCLE_ROTE_BACK";
inline const std::string ACCLE_ROTE_NULL = "ACCLE_ROTE_NULL";
// Timed frames and distance.
inline const std::string FrameChange = "FrameChange";
inline const std::string FrameChangeeEnd = "FrameChangeeEnd";
inline const std::string MoveDistancePercent = "MoveDistancePercent";
// Names the framework reserves for gestures the game does not build; no component here raises them.
inline const std::string MoveForeverCallBack = "MoveForeverCallBack";
inline const std::string cutDountFailed = "cutDountFailed";
inline const std::string cutDountSuccess = "cutDountSuccess";
inline const std::string cutDountEnd = "cutDountEnd";
inline const std::string FryOperateStart = "FryOperateStart";
inline const std::string FryOperatePause = "FryOperatePause";
inline const std::string fryOperateing = "fryOperateing";
inline const std::string fryOperateOk = "fryOperateOk";
inline const std::string fryOperateFailed = "fryOperateFailed";
inline const std::string FryOperateEnd = "FryOperateEnd";
inline const std::string removeNode = "removeNode";
inline const std::string InertiaInvoking = "InertiaInvoking";
inline const std::string InertiaStop = "InertiaStop";
inline const std::string Inertiaing = "Inertiaing";

}  // namespace ComponentEvents
