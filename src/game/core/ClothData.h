#pragma once

/// A clothing preset of a customer: which pieces it wears.
struct ClothData {
    bool HeadTowelHat = false; // towel hat on the head
    bool BodyGown = false;     // towel gown on the body
    bool Cloth = false;        // street clothes

    bool operator==(const ClothData&) const = default;
};
