import { memo, type CSSProperties } from 'react';
import type { CasePair } from '@/api/resources/cases';
import { useI18n } from '@/i18n/useI18n';
import { EmptyState } from '@/frame/components/EmptyState';
import { iconMask } from '@/frame/components/Icon';
import { SkeletonBlocks } from '@/frame/components/Skeleton';
import { formatShortDate } from '@/frame/format/dates';
import { lengthsLine } from './casesRules';

interface PairRowProps {
  pair: CasePair;
  open: boolean;
  onToggleOpen: (id: string) => void;
  onSwitch: (pair: CasePair) => void;
}

const PairRow = memo(function PairRow({ pair, open, onToggleOpen, onSwitch }: PairRowProps) {
  const { t } = useI18n();
  const bodyId = `case-pair-${pair.source_email_id}`;
  return (
    <li className={`cases-pair${pair.hidden ? ' is-hidden' : ''}`} data-id={pair.source_email_id}>
      <div className="cases-pair-head">
        <button
          type="button"
          className="cases-pair-title"
          aria-expanded={open}
          aria-controls={open ? bodyId : undefined}
          onClick={() => onToggleOpen(pair.source_email_id)}
        >
          <span className="cases-pair-subject">{pair.subject || t('(без темы)')}</span>
        </button>
        {pair.hidden ? (
          <button
            type="button"
            className="btn btn-ghost cases-pair-switch is-return"
            title={t('Вернуть в подборку')}
            onClick={() => onSwitch(pair)}
          >
            {t('Вернуть')}
          </button>
        ) : (
          <button
            type="button"
            className="btn btn-ghost cases-pair-switch is-remove"
            title={t('Убрать из подборки')}
            onClick={() => onSwitch(pair)}
          >
            {t('Убрать')}
          </button>
        )}
      </div>
      <div className="cases-pair-meta">
        {formatShortDate(pair.requested_at)} ·{' '}
        {lengthsLine(pair.request_length, pair.reply_length, t)}
      </div>
      {open ? (
        <div className="cases-pair-body" id={bodyId}>
          <section>
            <h3>{t('Обращение')}</h3>
            <p>{pair.request_text}</p>
          </section>
          <section>
            <h3>{t('Мой ответ')}</h3>
            <p>{pair.reply_text}</p>
          </section>
        </div>
      ) : null}
    </li>
  );
});

// Every row paints these icons through CSS masks (CasesPage.css): a list of 200 pairs would
// otherwise build 400 SVG elements.
const ROW_ICONS = {
  '--cases-open': iconMask('plus'),
  '--cases-close': iconMask('back'),
  '--cases-remove': iconMask('trash'),
  '--cases-return': iconMask('refresh'),
} as CSSProperties;

interface ExamplesListProps {
  pairs: CasePair[] | null;
  openId: string | null;
  onToggleOpen: (id: string) => void;
  onSwitch: (pair: CasePair) => void;
}

export function ExamplesList({ pairs, openId, onToggleOpen, onSwitch }: ExamplesListProps) {
  if (pairs === null) return <SkeletonBlocks count={3} height={70} />;
  if (pairs.length === 0) {
    return (
      <EmptyState
        icon="inbox"
        title="База пуста"
        text="Задай адреса в настройках и запусти «База обращений» в операциях."
      />
    );
  }
  return (
    <ul className="cases-list" style={ROW_ICONS}>
      {pairs.map((pair) => (
        <PairRow
          key={pair.source_email_id}
          pair={pair}
          open={pair.source_email_id === openId}
          onToggleOpen={onToggleOpen}
          onSwitch={onSwitch}
        />
      ))}
    </ul>
  );
}
