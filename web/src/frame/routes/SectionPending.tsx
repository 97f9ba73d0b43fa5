import { EmptyState } from '../components/EmptyState';
import { PageHeader } from '../components/PageHeader';
import { NAVIGATION } from '../layout/navigation';
import { useI18n } from '@/i18n/useI18n';
import './SectionPending.css';

/**
 * A section whose page is not in this build yet. A link into it (from the summary, a reminder,
 * a letter) lands here and says so, instead of quietly showing another page.
 */
export function SectionPending({ section }: { section: string }) {
  const { t } = useI18n();
  const entry = NAVIGATION.find((item) => item.path === section);
  return (
    <div className="section-pending">
      <PageHeader title={entry ? t(entry.label) : section} />
      <EmptyState
        icon={entry?.icon ?? 'inbox'}
        title="Этого раздела пока нет"
        text="Он появится в одной из следующих версий. Остальные разделы работают как обычно."
      />
    </div>
  );
}
