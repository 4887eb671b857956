#include "tools/snap/SnapRes.h"

#include <cstring>

void SnapRes::Reset() {
    m_points.Reset();
    m_best = -1;
    m_comment[0] = 0;
}

void SnapRes::AddSnapPnt(const SnapPnt& p) {
    m_points.Add(p, 16);
    const int i = m_points.Count() - 1;
    if (m_best < 0 || p.dist < m_points[m_best].dist)
        m_best = i;
}

void SnapRes::SetComment(const char* text) {
    std::memset(m_comment, 0, sizeof m_comment);
    for (int i = 0; text && i < kCommentSize && text[i]; ++i)
        m_comment[i] = text[i];
}

void SnapRes::Draw(Vpt<double>& vpt, const CSnap& /*snap*/) const {
    const SnapPnt* b = Best();
    if (!b)
        return;
    vpt.DRAW_PNT(b->pos, e_BrushSize(3), e_Col(1));
    if (m_comment[0])
        vpt.DRAW_TEXT_RIGHT(b->pos, 10, m_comment, e_Col(1));
}
