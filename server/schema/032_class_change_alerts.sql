-- When a user cancels or changes one of their classes for a day (or takes
-- such a change back), friends who share that class hear of it: a
-- "class_change" feed row and push for each accepted friend with a class of
-- the same subject on the same weekday at the same start time. The user
-- decides with their same-class alert; a paused user tells nobody. Skipping
-- or attending a class is the user's own affair and tells nobody either.

create function private.clock_text(p_time time) returns text
language sql immutable set search_path = '' as $$
  select to_char(p_time, 'HH24:MI')
$$;

create function private.alert_class_change() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  changed public.class_overrides := case when tg_op = 'DELETE' then old else new end;
  personal constant text[] := array['skipped', 'attending'];
  change text;
  class public.classes;
  owner public.profiles;
  friend uuid;
  payload jsonb;
begin
  if tg_op = 'UPDATE' and (old.kind, old.start_time, old.end_time, old.room, old.date)
                          is not distinct from (new.kind, new.start_time, new.end_time, new.room, new.date) then
    return null;
  end if;
  if tg_op <> 'DELETE' and not (new.kind = any(personal)) then
    change := case when new.kind = 'cancelled' then 'cancelled' else 'modified' end;
  elsif (tg_op = 'DELETE' or tg_op = 'UPDATE') and not (old.kind = any(personal)) then
    change := 'restored';
    changed := old;
  else
    return null;
  end if;
  select c.* into class from public.classes c where c.id = changed.class_id and c.user_id = changed.user_id;
  select p.* into owner from public.profiles p where p.id = changed.user_id;
  if class.id is null or owner.id is null or owner.paused or not owner.same_class_alert then
    return null;
  end if;
  payload := jsonb_build_object(
    'kind', 'class_change', 'from_id', owner.id, 'from_name', public.display_name(owner.id),
    'subject', class.subject, 'date', to_char(changed.date, 'YYYY-MM-DD'), 'change', change,
    'start', private.clock_text(class.start_time), 'end', private.clock_text(class.end_time), 'room', class.room);
  if change = 'modified' then
    payload := payload || jsonb_build_object(
      'new_start', private.clock_text(coalesce(new.start_time, class.start_time)),
      'new_end', private.clock_text(coalesce(new.end_time, class.end_time)),
      'new_room', coalesce(new.room, class.room));
  end if;
  for friend in
    select distinct c.user_id from public.classes c
    where c.user_id <> owner.id and c.day = class.day and c.start_time = class.start_time
      and lower(btrim(c.subject)) = lower(btrim(class.subject))
      and public.are_friends(owner.id, c.user_id)
  loop
    perform public.notify_user(friend, owner.id, 'class_change', payload,
                               jsonb_build_object('kind', 'class_change', 'date', payload ->> 'date',
                                                  'subject', class.subject));
  end loop;
  return null;
end
$$;

revoke execute on function private.clock_text(time), private.alert_class_change() from public, anon, authenticated;

create trigger alert_class_change after insert or update or delete on public.class_overrides
  for each row execute function private.alert_class_change();
