import { useEffect, useRef, useState, type DragEvent } from 'react';
import { Icon } from '@/frame/components/Icon';
import { NAV_ORDER_EVENT, parseNavOrder, type NavEntry } from '@/frame/layout/navigation';
import { useI18n } from '../../i18n/useI18n';
import { menuEntries, moveTo, swapWith } from './menuOrder';
import { SettingsCard } from './SettingsCard';
import type { AppSettings as Settings } from '@/api/resources/settings';

type SaveState = 'saving' | 'saved' | 'failed' | null;

const STATE_TEXT: Record<Exclude<SaveState, null>, string> = {
  saving: 'Сохраняю…',
  saved: 'Сохранено',
  failed: 'Не сохранилось',
};

export interface MenuOrderCardProps {
  order: unknown;
  onSave: (overrides: Settings) => Promise<Settings | null>;
}

export function MenuOrderCard({ order, onSave }: MenuOrderCardProps) {
  const { t } = useI18n();
  const [entries, setEntries] = useState<NavEntry[]>(() => menuEntries(parseNavOrder(order)));
  const [state, setState] = useState<SaveState>(null);
  const [dragged, setDragged] = useState<number | null>(null);
  const savedEntries = useRef(entries);
  // Changes can follow one another faster than the server answers; only the last one counts.
  const latest = useRef(0);

  useEffect(() => {
    const next = menuEntries(parseNavOrder(order));
    savedEntries.current = next;
  }, [order]);

  const change = async (next: NavEntry[]) => {
    const request = ++latest.current;
    setEntries(next);
    setState('saving');
    const answer = await onSave({ 'ui.nav_order': next.map((entry) => entry.path) });
    if (request !== latest.current) return;
    if (!answer) {
      setState('failed');
      setEntries(savedEntries.current);
      return;
    }
    const saved = parseNavOrder(answer['ui.nav_order']) ?? [];
    savedEntries.current = menuEntries(saved);
    setEntries(savedEntries.current);
    setState('saved');
    window.dispatchEvent(new CustomEvent(NAV_ORDER_EVENT, { detail: saved }));
  };

  const drop = (event: DragEvent, target: number) => {
    event.preventDefault();
    if (dragged !== null && dragged !== target) void change(moveTo(entries, dragged, target));
    setDragged(null);
  };

  return (
    <SettingsCard
      title="Порядок пунктов меню"
      subtitle="Перетащи за ручку слева. Что чаще нужно — выше"
      aside={
        state ? (
          <span className={`settings-state settings-state-${state}`} role="status">
            {t(STATE_TEXT[state])}
          </span>
        ) : null
      }
    >
      <ol className="settings-menu-list">
        {entries.map((entry, index) => (
          <li
            key={entry.path}
            className={`settings-menu-row${dragged === index ? ' is-dragged' : ''}`}
            onDragOver={(event) => event.preventDefault()}
            onDrop={(event) => drop(event, index)}
          >
            <span
              className="settings-menu-grip"
              draggable
              aria-hidden="true"
              onDragStart={(event) => {
                event.dataTransfer.effectAllowed = 'move';
                event.dataTransfer.setData('text/plain', entry.path);
                setDragged(index);
              }}
              onDragEnd={() => setDragged(null)}
            >
              <Icon name="grip" size={16} />
            </span>
            <span className="settings-menu-position">{index + 1}</span>
            <span className="settings-menu-label">{t(entry.label)}</span>
            <button
              type="button"
              className="btn btn-ghost settings-menu-move"
              disabled={index === 0}
              onClick={() => void change(swapWith(entries, index, -1))}
              aria-label={`${t('Выше')}: ${t(entry.label)}`}
            >
              {t('Выше')}
            </button>
            <button
              type="button"
              className="btn btn-ghost settings-menu-move"
              disabled={index === entries.length - 1}
              onClick={() => void change(swapWith(entries, index, 1))}
              aria-label={`${t('Ниже')}: ${t(entry.label)}`}
            >
              {t('Ниже')}
            </button>
          </li>
        ))}
      </ol>
    </SettingsCard>
  );
}
