// The notices that the data is not being saved, or not backed up: at the top of every screen, over the
// frame, until a commit (or a backup) succeeds. Plain words and the system's reason; nothing to
// dismiss, since each is true until then. A failed backup is orange: the data itself is safe.
import React from "react";

const bloque: React.CSSProperties = {
  padding: "10px 16px",
  color: "#0B1018",
  fontSize: 13,
  fontWeight: 600,
  lineHeight: 1.4,
  overflowWrap: "anywhere",
};

export function AvisoGuardado({ texto, copia = "" }: { texto: string; copia?: string }) {
  if (!texto && !copia) return null;
  return (
    <div style={{ position: "sticky", top: 0, zIndex: 60, boxShadow: "var(--sh2)" }}>
      {texto ? (
        <div role="alert" style={{ ...bloque, background: "var(--red)" }}>
          {texto}
        </div>
      ) : null}
      {copia ? (
        <div role="alert" style={{ ...bloque, background: "var(--orange)" }}>
          {copia}
        </div>
      ) : null}
    </div>
  );
}
