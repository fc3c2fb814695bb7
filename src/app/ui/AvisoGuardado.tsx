// The notice that the data is not being saved: at the top of every screen, over the frame, until a
// commit succeeds. Plain words and the system's reason; nothing to dismiss, since it is true until then.
import React from "react";

export function AvisoGuardado({ texto }: { texto: string }) {
  if (!texto) return null;
  return (
    <div
      role="alert"
      style={{
        position: "sticky",
        top: 0,
        zIndex: 60,
        padding: "10px 16px",
        background: "var(--red)",
        color: "#0B1018",
        fontSize: 13,
        fontWeight: 600,
        lineHeight: 1.4,
        overflowWrap: "anywhere",
        boxShadow: "var(--sh2)",
      }}
    >
      {texto}
    </div>
  );
}
