import type { ReactNode } from 'react';

export interface SectionProps {
  number: number;
  anchor: string;
  title: string;
  lead: string;
  children: ReactNode;
}

/** One numbered section of the page; its id is the guide's anchor. */
export function Section({ number, anchor, title, lead, children }: SectionProps) {
  return (
    <section className="ctx-section" id={anchor} aria-labelledby={`${anchor}-title`}>
      <header className="ctx-section-head">
        <span className="ctx-section-number" aria-hidden="true">
          {number}
        </span>
        <div>
          <h2 id={`${anchor}-title`}>{title}</h2>
          <p className="ctx-section-lead">{lead}</p>
        </div>
      </header>
      <div className="ctx-section-body">{children}</div>
    </section>
  );
}
