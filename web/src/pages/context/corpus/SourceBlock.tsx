import { useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { InAppMarkdown } from './InAppMarkdown';

export interface SourceBlockProps {
  count: number;
  markdown: string;
}

/** The thread's letters and files, folded; a long thread is parsed only once it is unfolded. */
export function SourceBlock({ count, markdown }: SourceBlockProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  return (
    <details
      className="ctx-fold ctx-source"
      onToggle={(event) => setOpen(event.currentTarget.open)}
    >
      <summary>
        {t('Исходные письма и вложения')} · {count}
      </summary>
      {open ? <InAppMarkdown>{markdown}</InAppMarkdown> : null}
    </details>
  );
}
