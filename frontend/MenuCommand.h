#pragma once

/// What a key or a pad asks of the menus' focus: move it to the nearest button that way,
/// to the next or previous one in reading order, or press the focused one.
enum class MenuCommand { Up, Down, Left, Right, Next, Previous, Press };
