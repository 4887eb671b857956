#pragma once
// What a single pick in a 3D view can see, for the snap passes' tree walk:
// a box is dropped only when no sphere inside it can pass the bounding test
// (Event::IsIntersectInPersp). Such a sphere either holds the cursor's line,
// or its point q nearest the line has its picture within thresh of the
// cursor. The line misses the box when one of the three axes across the
// line and a box edge separates them. The picture lies within thresh of the
// cursor only inside the four planes of the square of side 2 thresh round
// the cursor on the view plane: through the camera in perspective (a point
// at depth z > 0 has its picture right of v.x + t exactly where
// (zE I - (v.x + t - cx) K) . (q - cam) > 0, cx the camera's picture
// offset; behind the camera the sign turns), along the normal in a parallel
// view. A box is tested against a plane by its centre and half sizes, with
// no division. Each test holds by more than rounding (the picture's, the
// sphere's, the box's) before it drops anything; a frame that is not
// orthonormal, a ray without direction or a box across the camera's plane
// drops nothing.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/PAxis.h"
#include "view/Event.h"

template <class T>
class SnapSight {
public:
    SnapSight(const Event<T>& ev, T thresh) {
        const CSys<T>& rc = ev.RCSysC();
        const T tol = T(1e-9);
        bool ok = std::abs(rc.I.Length() - 1) < tol && std::abs(rc.J.Length() - 1) < tol &&
                  std::abs(rc.K.Length() - 1) < tol && std::abs(rc.I.Dot(rc.J)) < tol &&
                  std::abs(rc.I.Dot(rc.K)) < tol && std::abs(rc.J.Dot(rc.K)) < tol;
        ok = ok && (ev.axis == e_PAxis_Persp || ev.axis == e_PAxis_3D);
        m_persp = ev.axis == e_PAxis_Persp;
        const T t = std::abs(thresh);
        m_rayO = ev.EventRay().o;
        Vec3<T> d = ev.EventRay().d;
        const T dd = d.Length();
        ok = ok && dd > 0 && std::isfinite(t);
        if (dd > 0)
            d = d * (T(1) / dd);
        m_rayD = d;
        for (int i = 0; i < 3; ++i) {
            const T a = d[(i + 1) % 3], b = d[(i + 2) % 3];
            m_crossLen[i] = std::sqrt(a * a + b * b);
        }
        const Vec2<T>& v = ev.EventVpt();
        const Vec3<T> onPlane = rc.O + rc.I * v.x + rc.J * v.y;
        const Vec3<T> cam = ev.CamPnt();
        m_mag = MaxAbs(m_rayO) + MaxAbs(cam) + MaxAbs(rc.O) + MaxAbs(onPlane);
        const T eps = std::numeric_limits<T>::epsilon();
        // The window's half side in picture units, with the picture's rounding.
        const T tp = t * (1 + tol) + 64 * eps * (MaxAbs(cam) + MaxAbs(rc.O) + MaxAbs(onPlane) + t);
        if (m_persp) {
            m_base = cam;
            const T z = rc.K.Dot(rc.O - cam);
            // The normal's sign makes the view plane's depth positive.
            m_k = z < 0 ? rc.K * T(-1) : rc.K;
            const T zE = std::abs(z);
            ok = ok && zE > 0;
            const T cx = rc.I.Dot(cam - rc.O), cy = rc.J.Dot(cam - rc.O);
            m_n[0] = rc.I * zE - m_k * (v.x + tp - cx);
            m_n[1] = rc.I * -zE + m_k * (v.x - tp - cx);
            m_n[2] = rc.J * zE - m_k * (v.y + tp - cy);
            m_n[3] = rc.J * -zE + m_k * (v.y - tp - cy);
            for (T& o : m_off)
                o = T(0);
        } else {
            m_base = rc.O;
            m_n[0] = rc.I;
            m_n[1] = rc.I * T(-1);
            m_n[2] = rc.J;
            m_n[3] = rc.J * T(-1);
            m_off[0] = v.x + tp;
            m_off[1] = tp - v.x;
            m_off[2] = v.y + tp;
            m_off[3] = tp - v.y;
        }
        for (int k = 0; k < 4; ++k) {
            m_nAbs[k] = Vec3<T>(std::abs(m_n[k].x), std::abs(m_n[k].y), std::abs(m_n[k].z));
            m_nLen[k] = m_n[k].Length();
            ok = ok && m_n[k].IsFinite() && std::isfinite(m_off[k]);
        }
        m_on = ok && m_rayO.IsFinite() && m_rayD.IsFinite() && m_base.IsFinite() && std::isfinite(m_mag);
    }

    // True only when no sphere inside the box [lo, hi] passes the test.
    bool Prunes(const double lo[3], const double hi[3]) const {
        if (!m_on)
            return false;
        const Vec3<T> a{T(lo[0]), T(lo[1]), T(lo[2])}, b{T(hi[0]), T(hi[1]), T(hi[2])};
        const Vec3<T> c = (a + b) * T(0.5);
        const Vec3<T> h = (b - a) * T(0.5);
        const T size = h.x + h.y + h.z;
        // NaN and infinite corners fail every comparison below: kept.
        const T slack =
            T(1e-9) * size + T(64) * std::numeric_limits<T>::epsilon() * (m_mag + MaxAbs(c) + size);
        return OutsideWindow(c - m_base, h, slack) && OffLine(c - m_rayO, h, slack);
    }

private:
    static T MaxAbs(const Vec3<T>& a) {
        return std::max(std::max(std::abs(a.x), std::abs(a.y)), std::abs(a.z));
    }

    // Every point of the box (centre w from the base, half sizes h) beyond
    // one plane of the window.
    bool OutsideWindow(const Vec3<T>& w, const Vec3<T>& h, T slack) const {
        T sign = T(1);
        if (m_persp) {
            const T z = m_k.Dot(w);
            const T hz = std::abs(m_k.x) * h.x + std::abs(m_k.y) * h.y + std::abs(m_k.z) * h.z;
            if (z - hz > slack)
                sign = T(1);
            else if (z + hz < -slack)
                sign = T(-1);  // wholly behind: the pictures turn over
            else
                return false;
        }
        for (int k = 0; k < 4; ++k)
            if (sign * m_n[k].Dot(w) - m_nAbs[k].Dot(h) > m_off[k] + m_nLen[k] * slack)
                return true;
        return false;
    }
    // The cursor's line (through the ray's origin, u from it to the box's
    // centre) misses the box: apart along d x e_i for some axis i.
    bool OffLine(const Vec3<T>& u, const Vec3<T>& h, T slack) const {
        const Vec3<T>& d = m_rayD;
        const T s0 = std::abs(d.y * u.z - d.z * u.y) - (std::abs(d.z) * h.y + std::abs(d.y) * h.z);
        if (s0 > m_crossLen[0] * slack)
            return true;
        const T s1 = std::abs(d.z * u.x - d.x * u.z) - (std::abs(d.z) * h.x + std::abs(d.x) * h.z);
        if (s1 > m_crossLen[1] * slack)
            return true;
        const T s2 = std::abs(d.x * u.y - d.y * u.x) - (std::abs(d.y) * h.x + std::abs(d.x) * h.y);
        return s2 > m_crossLen[2] * slack;
    }

    bool m_on = false;
    bool m_persp = false;
    Vec3<T> m_rayO, m_rayD;
    T m_crossLen[3] = {};  // lengths of d x e_i
    Vec3<T> m_base;        // the camera, or the view plane's origin
    Vec3<T> m_k;           // the view normal towards the plane
    Vec3<T> m_n[4], m_nAbs[4];
    T m_nLen[4] = {}, m_off[4] = {};
    T m_mag = T(0);  // the size of the coordinates met, for their rounding
};
