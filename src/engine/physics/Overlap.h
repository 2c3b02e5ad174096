#pragma once

#include "engine/physics/ColliderShape.h"

namespace engine {

/// Whether two world shapes touch or overlap (touching counts).
///
/// Box–box is a separating-axis test over the 15 axes of two oriented boxes. Sphere and capsule tests
/// use closest points between points and segments. Capsule–box works in the box's own frame, where the
/// box is axis-aligned: a segment that crosses the box overlaps; otherwise the squared distance from the
/// segment to the box, a convex function along the segment, is minimised by golden-section search, which
/// is exact to well under a micrometre for any rotation of box or capsule.
bool Overlap(const ColliderShape& first, const ColliderShape& second);

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
/// Squared distance between the segments p1–q1 and p2–q2.
float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
/// Squared distance from `p` to a box shape (0 inside).
float SqrDistancePointBox(Vector3 p, const ColliderShape& box);

} // namespace engine
