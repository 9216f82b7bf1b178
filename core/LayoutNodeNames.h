/*
 * Gives each layout node name a constant whose identifier is spelled exactly like its text, so a
 * misspelled lookup fails at compile time and not while the game runs. The entries stand in byte
 * order: capitals come before the underscore, and the underscore before small letters.
 */
#pragma once

// Written by tools/art/layouts.py --header > core/LayoutNodeNames.h: a test fails when it falls behind the
// layouts, and a renamed node then fails to compile where the game or the autopilot looks it up.

/// The names of the layouts' nodes, as the game looks them up.
namespace LayoutNodeName {

// Being inline, each constant is one object shared by all sources that include the header. The
// texts last for the whole run, so the pointers can be kept without copying. Comparing two such
// pointers with == compares addresses, so names must be compared as text.
inline constexpr const char* BackButton = "BackButton";
// Differs from Background below only in the capital G. The two are separate texts, and using one
// for the other still compiles.
inline constexpr const char* BackGround = "BackGround";
inline constexpr const char* BackImage = "BackImage";
inline constexpr const char* Background = "Background";
inline constexpr const char* Blind = "Blind";
inline constexpr const char* BodySizeButton = "BodySizeButton";
inline constexpr const char* BodySizeFrame = "BodySizeFrame";
inline constexpr const char* Box = "Box";
inline constexpr const char* ContentText = "ContentText";
inline constexpr const char* CountLabel = "CountLabel";
inline constexpr const char* DescriptionBox = "DescriptionBox";
// Has an underscore and a small f, unlike DescriptionBox and DetailFrame, so the spelling cannot
// be derived from its neighbours.
inline constexpr const char* Description_frame = "Description_frame";
inline constexpr const char* DetailFrame = "DetailFrame";
inline constexpr const char* DetailLayer = "DetailLayer";
inline constexpr const char* DialogFrame = "DialogFrame";
inline constexpr const char* DialogLayer = "DialogLayer";
inline constexpr const char* Dim = "Dim";
inline constexpr const char* Frame = "Frame";
inline constexpr const char* GameOverLayer = "GameOverLayer";
inline constexpr const char* GaugeBack = "GaugeBack";
inline constexpr const char* GrowSpeedButton = "GrowSpeedButton";
inline constexpr const char* GrowSpeedFrame = "GrowSpeedFrame";
inline constexpr const char* Header = "Header";
inline constexpr const char* HeaderBackground = "HeaderBackground";
inline constexpr const char* HighPoint = "HighPoint";
inline constexpr const char* Icon = "Icon";
// Image_HighScore and Image_Rank have counterparts in Text_HighScore and Text_Rank; only the
// prefix tells them apart.
inline constexpr const char* Image_HighScore = "Image_HighScore";
inline constexpr const char* Image_Rank = "Image_Rank";
inline constexpr const char* LeftArrowButton = "LeftArrowButton";
inline constexpr const char* Library = "Library";
inline constexpr const char* Mascot = "Mascot";
inline constexpr const char* MoveSpeedFrame = "MoveSpeedFrame";
// Breaks the pattern of BodySizeButton, GrowSpeedButton and SpecialAttackButton: code that joined
// a stem and "Button" would miss this one.
inline constexpr const char* MoveSpeedFrameButton = "MoveSpeedFrameButton";
inline constexpr const char* MovieAdButton = "MovieAdButton";
inline constexpr const char* MovieAdLayer = "MovieAdLayer";
inline constexpr const char* NewImage = "NewImage";
inline constexpr const char* Note = "Note";
// Also the beginning of PointFrame and PointLabel, so a lookup has to match the whole name and not
// a prefix. The same goes for Retry, Shop and Frame-like stems such as MoveSpeedFrame.
inline constexpr const char* Point = "Point";
inline constexpr const char* PointFrame = "PointFrame";
inline constexpr const char* PointLabel = "PointLabel";
inline constexpr const char* Present = "Present";
inline constexpr const char* ProgressBar = "ProgressBar";
inline constexpr const char* ProgressGoal = "ProgressGoal";
inline constexpr const char* ProgressLayer = "ProgressLayer";
inline constexpr const char* Ranking = "Ranking";
inline constexpr const char* ResetButton = "ResetButton";
inline constexpr const char* Retry = "Retry";
inline constexpr const char* RetryButton = "RetryButton";
inline constexpr const char* RightArrowButton = "RightArrowButton";
inline constexpr const char* Scroll = "Scroll";
inline constexpr const char* Shop = "Shop";
inline constexpr const char* ShopLayer = "ShopLayer";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* SpecialAttackButton = "SpecialAttackButton";
inline constexpr const char* SpecialAttackFrame = "SpecialAttackFrame";
inline constexpr const char* StatusLayer = "StatusLayer";
inline constexpr const char* SubTitle = "SubTitle";
inline constexpr const char* Text_HighScore = "Text_HighScore";
inline constexpr const char* Text_Level = "Text_Level";
inline constexpr const char* Text_Rank = "Text_Rank";
inline constexpr const char* Text_Score = "Text_Score";
inline constexpr const char* Text_Timer = "Text_Timer";
// A small letter follows the underscore here and in the next two names, while Text_Level or
// Text_Score have a capital.
inline constexpr const char* Text_enemyCount = "Text_enemyCount";
inline constexpr const char* Text_enemyNumber = "Text_enemyNumber";
inline constexpr const char* Text_name = "Text_name";
inline constexpr const char* TimerIcon = "TimerIcon";
inline constexpr const char* Title = "Title";
inline constexpr const char* TouchText = "TouchText";
inline constexpr const char* Twitter = "Twitter";
inline constexpr const char* Wall = "Wall";
// The names from here on start with a small letter, which is why they follow Wall in byte order.
inline constexpr const char* blue_stomach = "blue_stomach";
inline constexpr const char* pictureNewBadge = "pictureNewBadge";
inline constexpr const char* scenario_frame = "scenario_frame";
inline constexpr const char* scrollviewNode = "scrollviewNode";
inline constexpr const char* shopNewBadge = "shopNewBadge";
inline constexpr const char* zorp_image = "zorp_image";

} // namespace LayoutNodeName
