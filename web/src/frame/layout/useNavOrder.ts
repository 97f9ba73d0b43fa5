import { useEffect, useRef, useState } from 'react';
import { fetchSettings } from '@/api/resources/settings';
import { NAV_ORDER_EVENT, parseNavOrder } from './navigation';
import { useWindowEvent } from '@/hooks/useWindowEvent';

/** The custom menu order: the server setting at mount, then whatever the settings page announces. */
export function useNavOrder(): string[] | null {
  const [order, setOrder] = useState<string[] | null>(null);
  // An order announced by the settings page is newer than the answer still on its way.
  const announced = useRef(false);

  useEffect(() => {
    let alive = true;
    fetchSettings()
      .then(({ settings }) => {
        if (!alive || announced.current) return;
        const saved = parseNavOrder(settings['ui.nav_order']);
        if (saved) setOrder(saved);
      })
      .catch(() => {
        // The default order serves until the settings can be read.
      });
    return () => {
      alive = false;
    };
  }, []);

  useWindowEvent<CustomEvent>(NAV_ORDER_EVENT, (event) => {
    const next = parseNavOrder(event.detail);
    if (!next) return;
    announced.current = true;
    setOrder(next);
  });

  return order;
}
