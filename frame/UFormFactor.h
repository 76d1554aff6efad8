#pragma once

// How the program presents its windows. The program decides it once, as it starts, and gives it
// to each window and to the style as they are built; it never changes under a window that
// exists.
struct TFormFactor {
    // The handheld form, for a finger on a phone's screen: the touch style, targets a finger can
    // hit, fields laid out to the width of the screen, and the keypad on the first tap.
    bool Touch = false;
    // Every window fills the screen, the main one staying underneath the others, and closes by
    // the back arrow of its title strip or by the browser's back gesture: on a handheld, and
    // wherever the platform shows each window full-screen, as Qt does in any browser.
    bool FillsScreen = false;

    static constexpr TFormFactor Desktop() { return {}; }
    static constexpr TFormFactor Handheld() { return {true, true}; }

    friend constexpr bool operator==(TFormFactor, TFormFactor) = default;
};
